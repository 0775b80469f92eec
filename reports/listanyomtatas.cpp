/*
 * Runs the print-options dialog shared by the report lists and lays out the printed list.
 * FormCreate and Tajolas build the bands from the member's Oszlopok(), mostly as named elements
 * without text; ppReport2BeforePrint looks them up by name at each generation and fills them from
 * the options, the settings and forras_. RendbenActExecute stores the options, sets the data and
 * opens the preview. The names made from ListaOszlop::nev tie building and filling together, so a
 * column must keep its name between the two.
 */
#include "reports/listanyomtatas.h"

#include <QDateTime>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/common_megjelenes.h"
#include "core/common_nyomtatas.h"
#include "core/common_riport.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "invoicing/preview.h"
#include "core/dmunit.h"

namespace {
const QString kNyomtatas = QStringLiteral("Nyomtatás");
constexpr double kSor = 4.6;  // row height in mm at 9 pt
}  // namespace

// The base is initialised before tag_, so tag.objektumNev is read while `tag` is still whole. The
// report is not built here: Oszlopok() is virtual, and a call from this constructor would get the
// empty base version.
TListaNyomtatasForm::TListaNyomtatasForm(ListaNyomtatasTag tag, ListaNyomtatasForras forras, QWidget* parent)
    : TAblak(tag.objektumNev, parent), tag_(std::move(tag)), forras_(std::move(forras)) {
  Cim(tag_.ablakCim);
  FejlecKep(QStringLiteral("BigNyomtat"));
  SugoTemakor(tag_.sugo);
  // Registers each box in opciok_ with its suffix and default. FormShow and RendbenActExecute walk
  // that list, so a box made without this helper would be neither loaded nor stored.
  auto doboz = [&](QWidget* szulo, const QString& nev, const QString& felirat, const QString& utotag,
                   const QString& alap, const QString& sugo) {
    auto* cb = new QCheckBox(felirat, szulo);
    cb->setObjectName(nev);
    cb->setToolTip(sugo);
    opciok_.push_back({cb, utotag, alap});
    return cb;
  };
  auto* tartalmi = new QGroupBox(QStringLiteral("Tartalmi beállítások:"), Tartalom());
  auto* tl = new QVBoxLayout(tartalmi);
  CBDatum = doboz(tartalmi, QStringLiteral("CBDatum"), QStringLiteral("Lista dátumának megjelenítése"),
                  QStringLiteral("_dátum"), QStringLiteral("1"), QString());
  tl->addWidget(CBDatum);
  for (const ListaOpcio& o : tag_.extraOpciok) {
    QCheckBox* cb = doboz(tartalmi, o.objektumNev, o.felirat, o.utotag, o.alapertek, o.sugo);
    ExtraOpciok << cb;
    tl->addWidget(cb);
  }
  auto* stilus = new QGroupBox(QStringLiteral("Stílus beállítások:"), Tartalom());
  auto* sl = new QVBoxLayout(stilus);
  CBRacsozas = doboz(stilus, QStringLiteral("CBRacsozas"), QStringLiteral("Sor segéd rácsozás"), QStringLiteral("_rácsozás"),
                     QStringLiteral("0"), QStringLiteral("Minden sort vízszintes vonallal különít el egymástól."));
  CBSatirozas = doboz(stilus, QStringLiteral("CBSatirozas"), QStringLiteral("Sor segéd satírozás"),
                      QStringLiteral("_satírozás"), QStringLiteral("1"),
                      QStringLiteral("Minden második sort halvány szürke színnel jelez."));
  sl->addWidget(CBRacsozas);
  sl->addWidget(CBSatirozas);
  TartalomLayout()->addWidget(tartalmi);
  TartalomLayout()->addWidget(stilus);
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegerositoGomb(RendbenBtn);
  EnterMegerosit(CBSatirozas);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(RendbenBtn, &QPushButton::clicked, this, &TListaNyomtatasForm::RendbenActExecute);
}

// Needs the exact suffix, such as "_dátum" for CBDatum, and gives nullptr for one the member does
// not have, so the caller must check.
QCheckBox* TListaNyomtatasForm::Opcio(const QString& utotag) const {
  for (const Opcio_& o : opciok_)
    if (o.utotag == utotag) return o.doboz;
  return nullptr;
}

// Penz is first swapped for the member's own money setting: with penz = Vegosszeg it gives
// VegosszegTizedes, while Mennyiseg ignores penz. Nincs, or a penz that is itself Penz, ends in
// the default with 0.
int TListaNyomtatasForm::Tizedesek(ListaTizedes t, ListaTizedes penz) {
  const TMainFormState& m = Munkamenet();
  switch (t == ListaTizedes::Penz ? penz : t) {
    case ListaTizedes::Mennyiseg:
      return m.MennyisegTizedes;
    case ListaTizedes::Egysegar:
      return m.EgysegarTizedes;
    case ListaTizedes::Reszosszeg:
      return m.ReszosszegTizedes;
    case ListaTizedes::Vegosszeg:
      return m.VegosszegTizedes;
    default:
      return 0;
  }
}

void TListaNyomtatasForm::FormCreate() { RiportEpites(); }

void TListaNyomtatasForm::SzinekBeallitasa() {
  TAblak::SzinekBeallitasa();
  GombSzinek(this);
}

// Reads the stored values at every showing, so unconfirmed ticks do not last. Only the text "1"
// ticks a box.
void TListaNyomtatasForm::FormShow() {
  for (const Opcio_& o : opciok_)
    o.doboz->setChecked(RegistryOlvas(1, kNyomtatas, ErtekNev(o.utotag), o.alapertek) == QLatin1String("1"));
  RendbenBtn->setFocus();
}

// The rebuild throws away all bands, so element pointers taken earlier are dead and changes made
// to elements are lost.
void TListaNyomtatasForm::Tajolas(report::Orientation o) {
  tag_.tajolas = o;
  RiportEpites();
}

void TListaNyomtatasForm::RiportEpites() {
  report::Report& r = ppReport2;
  // Without the clear, each call of Tajolas would add a second set of bands.
  r.bands.clear();
  r.documentName = tag_.riportCim;
  r.setup = report::PageSetup();
  // The orientation has to be set before the width is read, as the elements below are placed from
  // `w`.
  r.setup.setOrientation(tag_.tajolas);
  const double w = r.setup.printableWidth();  // 194 portrait, 281 landscape on the designed margins
  // Hands back the same element, so alignment can be chained onto the call.
  auto felirat = [](report::Element& e, bool vastag = false, double pt = 9) -> report::Element& {
    e.font.bold = vastag;
    e.font.pointSize = pt;
    return e;
  };

  report::Band& cim = r.addBand(report::BandKind::Title, 34);
  felirat(cim.addText(QStringLiteral("Lista1Sor"), {0, 0, w * 0.6, kSor}, QString()));
  felirat(cim.addText(QStringLiteral("Lista2Sor"), {0, kSor, w * 0.6, kSor}, QString()));
  felirat(cim.addText(QStringLiteral("Datum"), {w * 0.6, 0, w * 0.4, kSor}, QString())).align = Qt::AlignRight | Qt::AlignTop;
  report::Element& c = felirat(cim.addText(QStringLiteral("Cim"), {0, 10, w, 8}, tag_.riportCim), true, 16);
  c.align = Qt::AlignHCenter | Qt::AlignTop;
  felirat(cim.addText(QStringLiteral("Darab"), {0, 18, w, kSor}, QStringLiteral("( Teljes lista )"))).align =
      Qt::AlignHCenter | Qt::AlignTop;
  felirat(cim.addText(QStringLiteral("SzuroFelirat"), {0, 24, 60, kSor}, QStringLiteral("Szűrőfeltételek:")), true);
  report::Element& memo = felirat(cim.addText(QStringLiteral("SzuroMemo"), {0, 24 + kSor, w, kSor}, QString()));
  memo.stretch = true;
  // The filtered height is 24 + 2 * 4.6 + 2 = 35.2 mm: the memo starts at 28.6, takes one row and
  // leaves 2 mm under it.
  cim.beforePrint = [this](report::Band& b, const report::Context&) {
    // Without the filter block the title ends under the count line.
    b.height = forras_.szurt ? 24 + 2 * kSor + 2 : 24;
  };

  report::Band& fej = r.addBand(report::BandKind::PageHeader, kSor + 1.5);
  report::Band& sor = r.addBand(report::BandKind::Detail, kSor);
  sor.addRect(QStringLiteral("Satir"), {0, 0, w, kSor}, WindowsSzin(Munkamenet().SzinListaSatir));
  sor.addLine(QStringLiteral("SorVonal"), {0, 0, w, 0}, 0.1);
  report::Band& lab = r.addBand(report::BandKind::PageFooter, kSor + 1);
  felirat(lab.addText(QStringLiteral("Oldal"), {w - 60, 1, 60, kSor}, QString())).align = Qt::AlignRight | Qt::AlignTop;
  report::Band& osszesen = r.addBand(report::BandKind::Summary, 2 * kSor + 2);
  osszesen.addLine(QStringLiteral("OsszesenVonal"), {0, 0.5, w, 0}, 0.3);
  felirat(osszesen.addText(QStringLiteral("OsszesenFelirat"), {0, 1, 40, kSor}, QStringLiteral("Összesen:")), true);

  // A column named NETTO gets NETTOFelirat in the page header, NETTO in the row and, if it has a
  // total, NETTOOsszeg in the summary. The alignment keeps only its horizontal part, so AlignRight
  // | AlignVCenter becomes AlignRight | AlignTop.
  for (const ListaOszlop& o : Oszlopok()) {
    report::Element& f = felirat(fej.addText(o.nev + QStringLiteral("Felirat"), {o.bal, 0, o.szelesseg, kSor}, o.felirat), true);
    f.align = (o.igazitas & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    report::Element& m = felirat(sor.addField(o.nev, {o.bal, 0.2, o.szelesseg, kSor}, o.mezo));
    m.align = (o.igazitas & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    m.stretch = o.nyulik;
    if (o.osszeg != ListaOsszeg::Nincs) {
      report::Element& t = felirat(osszesen.addText(o.nev + QStringLiteral("Osszeg"), {o.bal, 1, o.szelesseg, kSor}, QString()), true);
      t.align = (o.igazitas & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }
  }
  fej.addLine(QStringLiteral("FejlecVonal"), {0, kSor + 0.5, w, 0}, 0.3);
  sor.find(QStringLiteral("Satir"))->growWithBand = true;  // the shading covers a grown row whole

  // The events call back into this form, so the report must not be run after the form is gone.
  r.beforePrint = [this](report::Report&, const report::Context&) { ppReport2BeforePrint(); };
  fej.beforePrint = [this](report::Band&, const report::Context&) { ppHeaderBand2BeforePrint(); };
  sor.beforePrint = [this](report::Band& b, const report::Context& c) { ppDetailBand2BeforeGenerate(b, c); };
  lab.beforePrint = [this](report::Band& b, const report::Context& c) { ppFooterBand2BeforePrint(b, c); };
}

// Sets again what may have changed since the build, such as ticks, settings, colour and time, so a
// second preview needs no rebuild.
void TListaNyomtatasForm::ppReport2BeforePrint() {
  report::Band& cim = *ppReport2.band(report::BandKind::Title);
  report::Element* memo = cim.find(QStringLiteral("SzuroMemo"));
  memo->text.clear();
  memo->visible = forras_.szurt;
  cim.find(QStringLiteral("SzuroFelirat"))->visible = forras_.szurt;
  cim.find(QStringLiteral("Darab"))->text = QStringLiteral("( ") + QString::number(forras_.sorokSzama) + tag_.zaroSzoveg;
  if (forras_.szurt) memo->text = forras_.szuroLeiras.join('\n');
  report::Element* datum = cim.find(QStringLiteral("Datum"));
  datum->visible = CBDatum->isChecked();
  datum->text = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm:ss"));
  cim.find(QStringLiteral("Lista1Sor"))->text = BeallitasOlvas(QStringLiteral("Lista 1.sor"), QString());
  cim.find(QStringLiteral("Lista2Sor"))->text = BeallitasOlvas(QStringLiteral("Lista 2.sor"), QString());

  report::Band& fej = *ppReport2.band(report::BandKind::PageHeader);
  report::Band& sor = *ppReport2.band(report::BandKind::Detail);
  report::Band& osszesen = *ppReport2.band(report::BandKind::Summary);
  for (const ListaOszlop& o : Oszlopok()) {
    report::Element* f = fej.find(o.nev + QStringLiteral("Felirat"));
    // The caption is made from o.felirat, not from the element's present text, so a second
    // generation does not add " (Ft)" twice.
    if (f && o.tizedes == ListaTizedes::Penz && (o.felirat == QStringLiteral("Nettó") || o.felirat == QStringLiteral("ÁFA") || o.felirat == QStringLiteral("Bruttó")))
      f->text = o.felirat + QStringLiteral(" (Ft)");
    if (report::Element* m = sor.find(o.nev); m && o.tizedes != ListaTizedes::Nincs)
      m->mask = SzamMaszk(Tizedesek(o.tizedes, tag_.penzTizedes));
  }
  // The member's step comes after the captions and masks, so it can change them; the totals are
  // filled later and would overwrite any text it gives them.
  OszlopLepesek();
  sor.find(QStringLiteral("Satir"))->fill = WindowsSzin(Munkamenet().SzinListaSatir);

  // A quantity sum makes sense only in one unit. With kozosMee "db" and a total of 12 both are
  // printed; with a blank unit both stay empty.
  const bool egyMee = !forras_.kozosMee.trimmed().isEmpty();
  for (const ListaOszlop& o : Oszlopok()) {
    report::Element* t = osszesen.find(o.nev + QStringLiteral("Osszeg"));
    if (!t) continue;
    const int penz = Tizedesek(ListaTizedes::Penz, tag_.penzTizedes);
    switch (o.osszeg) {
      case ListaOsszeg::Netto:
        t->text = SzamFormaz(penz, forras_.netto);
        break;
      case ListaOsszeg::Afa:
        t->text = SzamFormaz(penz, forras_.afa);
        break;
      case ListaOsszeg::Brutto:
        t->text = SzamFormaz(penz, forras_.brutto);
        break;
      case ListaOsszeg::Kintlevoseg:
        t->text = forras_.kintlevoseg ? SzamFormaz(penz, *forras_.kintlevoseg) : QString();
        break;
      case ListaOsszeg::Mennyiseg:
        t->text = egyMee && forras_.mennyiseg ? SzamFormaz(Munkamenet().MennyisegTizedes, *forras_.mennyiseg) : QString();
        break;
      case ListaOsszeg::Mee:
        t->text = egyMee ? forras_.kozosMee.trimmed() : QString();
        break;
      case ListaOsszeg::Nincs:
        break;
    }
  }
}

// The counter is raised before the test and restarts from 0 at the page header, so rows 2, 4 and 6
// of a page are shaded and its first row is not. SorLepesek runs last and can override what is set
// here.
void TListaNyomtatasForm::ppDetailBand2BeforeGenerate(report::Band& sor, const report::Context& c) {
  ++SorSzamlalo;
  sor.find(QStringLiteral("SorVonal"))->visible = CBRacsozas->isChecked();
  sor.find(QStringLiteral("Satir"))->visible = CBSatirozas->isChecked() && SorSzamlalo % 2 == 0;
  SorLepesek(sor, c);
}

void TListaNyomtatasForm::ppFooterBand2BeforePrint(report::Band& lab, const report::Context& c) {
  lab.find(QStringLiteral("Oldal"))->text = QString::number(c.page) + '/' + QString::number(c.pageCount) + QStringLiteral(" oldal");
}

void TListaNyomtatasForm::RendbenActExecute() {
  // Stored before the preview opens, so the options are kept even when the preview is not
  // accepted.
  for (const Opcio_& o : opciok_) RegistryIr(1, kNyomtatas, ErtekNev(o.utotag), LogikaiSzoveg(o.doboz->isChecked()));
  // The report walks the list window's own result set, so the controls following it are stopped
  // first and restarted after the preview. An empty function is skipped, since calling it would
  // throw std::bad_function_call.
  if (forras_.vezerlokEngedelyezese) forras_.vezerlokEngedelyezese(false);
  MotorRiportAblak ablak({&ppReport2});
  RiportBetutipus(ablak, false);
  NyomtatoBeallitasBetolt(ppReport2, false);
  ppReport2.setData(forras_.adatok);
  const int eredmeny = PreviewForm().Megjelenites(ppReport2, 0);
  if (forras_.vezerlokEngedelyezese) forras_.vezerlokEngedelyezese(true);
  // Any other result leaves the dialog open, so the options can be changed and the preview opened
  // again.
  if (eredmeny == QDialog::Accepted) accept();
}

// The row count is tested before the right, so an empty list brings no permission message. `ablak`
// is owned here, so an early return frees the window too.
void ListaNyomtatasMegnyitas(std::unique_ptr<TListaNyomtatasForm> ablak) {
  if (!ablak || ablak->Forras().sorokSzama <= 0) return;
  if (!Jogosultsag(ablak->Tag().jogKulcs)) return;
  ablak->exec();
}
