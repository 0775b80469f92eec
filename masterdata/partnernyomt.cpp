/*
 * Prints the partner register's current list through the shared list printout window, as a simple
 * portrait table or a detailed landscape one. PartnerNyomtatasForras wraps the register's grid in
 * a data source that adds joined address and telephone fields. The radio buttons decide which
 * columns Oszlopok returns; OszlopLepesek then reshapes the generated bands and SorLepesek shows
 * or hides elements by the row's values. Rendben has to store the choice and set the orientation
 * before the inherited OK action runs. The source reads the grid through a plain pointer, so the
 * register window must outlive the printout.
 */
#include "masterdata/partnernyomt.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/registry.h"
#include "masterdata/partnernyilv.h"

namespace {
const QString kListaErtek = QStringLiteral("Partnernyilvántartás_lista");
constexpr double kSor = 4.6;  // the family's row height in mm

// "6720 Szeged, Fő u. 1."; the parts that are there, nothing for an address without any.
QString Cim(const QString& irsz, const QString& varos, const QString& cim) {
  // The outer trim removes the joining space when one part is missing: an empty postcode with
  // "Szeged" gives "Szeged", not " Szeged".
  const QString irszVaros = (irsz.trimmed() + ' ' + varos.trimmed()).trimmed();
  const QString c = cim.trimmed();
  // The comma needs text on both sides. With either half empty the plain concatenation is just the
  // other half, so "6720", "Szeged" and no street give "6720 Szeged".
  return irszVaros.isEmpty() || c.isEmpty() ? irszVaros + c : irszVaros + QStringLiteral(", ") + c;
}

// "Tel/Fax: 1" when both are the same number, else "Tel: 1 Fax: 2" of what there is.
QString TelefonFax(const QString& telefon, const QString& fax) {
  const QString t = telefon.trimmed(), f = fax.trimmed();
  // The numbers are compared as text after trimming, so the same number punctuated in two ways
  // prints as two. Two empty fields fall through and give an empty string, which SorLepesek relies
  // on.
  if (!t.isEmpty() && t == f) return QStringLiteral("Tel/Fax: ") + t;
  QString s;
  if (!t.isEmpty()) s = QStringLiteral("Tel: ") + t + ' ';
  if (!f.isEmpty()) s += QStringLiteral("Fax: ") + f;
  return s.trimmed();
}

// The register's rows with the computed fields of the two layouts.
class PartnerSorok : public report::DataSource {
 public:
  // The grid is borrowed, not owned, and no rows are copied: each value is asked from it when the
  // report needs it.
  explicit PartnerSorok(const RegisterGrid* racs) : racs_(racs) {}
  int rowCount() const override { return racs_->SorokSzama(); }
  QVariant value(int row, const QString& field) const override {
    const auto m = [&](const char* n) { return racs_->Ertek(row, QString::fromLatin1(n)).toString(); };
    // The three computed names exist only here and are matched without regard to case. Any other
    // field name goes to the grid unchanged.
    if (field.compare(QLatin1String("SZAMLAZASICIM"), Qt::CaseInsensitive) == 0)
      return Cim(m("SZLAIRSZ"), m("SZLAVAROS"), m("SZLACIM"));
    if (field.compare(QLatin1String("POSTAICIM"), Qt::CaseInsensitive) == 0)
      return Cim(m("POSIRSZ"), m("POSVAROS"), m("POSCIM"));
    if (field.compare(QLatin1String("TELEFONFAX"), Qt::CaseInsensitive) == 0) return TelefonFax(m("TELEFON"), m("FAX"));
    return racs_->Ertek(row, field);
  }

 private:
  const RegisterGrid* racs_;
};
}  // namespace

ListaNyomtatasTag TPartnernyomtForm::Tag() {
  return {QStringLiteral("PartnernyomtForm"),
          QStringLiteral("Partnernyilvántartás nyomtatása"),
          QStringLiteral("Partnernyilvántartás"),
          report::Orientation::Portrait,
          QStringLiteral("Partnernyilvántartás"),
          {{QStringLiteral("CBAzonosCimRejt"),
            QStringLiteral("Postázási (szállítási) cím elrejtése, ha a számlázási címmel azonos"),
            QStringLiteral(" azonos cím rejtése"), QStringLiteral("1"), QString()}},
          QStringLiteral(" partner )"),
          QStringLiteral("PARTNERLISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("partner_nyomtatas.htm")};
}

TPartnernyomtForm::TPartnernyomtForm(ListaNyomtatasForras forras, QWidget* parent)
    : TListaNyomtatasForm(Tag(), std::move(forras), parent) {
  // This is the option that Tag() lists for hiding an identical postal address. An empty list
  // would give a null pointer here, which is why SorLepesek tests it before use.
  CBAzonosCimRejt = ExtraOpciok.value(0);
  auto* tipus = new QGroupBox(QStringLiteral("Lista típusa:"), Tartalom());
  auto* l = new QVBoxLayout(tipus);
  RB1 = new QRadioButton(QStringLiteral("Egyszerű partner lista (álló)"), tipus);
  RB1->setObjectName(QStringLiteral("RB1"));
  RB2 = new QRadioButton(QStringLiteral("Részletes partner lista (fekvő)"), tipus);
  RB2->setObjectName(QStringLiteral("RB2"));
  l->addWidget(RB1);
  l->addWidget(RB2);
  TartalomLayout()->insertWidget(0, tipus);
  // Drops the inherited click connections to this window, so that a click goes through Rendben
  // first. Rendben calls RendbenActExecute itself; with the old connection left, that action could
  // run without the layout choice applied.
  RendbenBtn->disconnect(this);
  connect(RendbenBtn, &QPushButton::clicked, this, &TPartnernyomtForm::Rendben);
}

void TPartnernyomtForm::FormShow() {
  TListaNyomtatasForm::FormShow();
  (RegistryOlvas(1, QStringLiteral("Nyomtatás"), kListaErtek, QStringLiteral("1")) == QLatin1String("2") ? RB2 : RB1)
      ->setChecked(true);
}

void TPartnernyomtForm::Rendben() {
  // Stored as "1" or "2"; FormShow treats anything other than "2" as the simple list.
  RegistryIr(1, QStringLiteral("Nyomtatás"), kListaErtek, RB2->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
  // Must precede RendbenActExecute, because Oszlopok chooses its column set by the same button and
  // the landscape set would not fit a portrait page.
  Tajolas(RB2->isChecked() ? report::Orientation::Landscape : report::Orientation::Portrait);
  RendbenActExecute();
}

QList<ListaOszlop> TPartnernyomtForm::Oszlopok() const {
  if (!RB2 || !RB2->isChecked())
    return {{QStringLiteral("KOD"), QStringLiteral("Kód"), QStringLiteral("ID"), 0, 14, Qt::AlignRight},
            {QStringLiteral("NEV"), QStringLiteral("Név"), QStringLiteral("SZLANEV"), 16, 64, Qt::AlignLeft,
             ListaTizedes::Nincs, ListaOsszeg::Nincs, true},
            {QStringLiteral("CIM"), QStringLiteral("Számlázási cím"), QStringLiteral("SZAMLAZASICIM"), 82, 70, Qt::AlignLeft,
             ListaTizedes::Nincs, ListaOsszeg::Nincs, true},
            {QStringLiteral("TELEFON"), QStringLiteral("Telefon"), QStringLiteral("TELEFON"), 154, 40, Qt::AlignLeft}};
  // Landscape, 281 mm: the postal address stands under the billing address (OszlopLepesek).
  QList<ListaOszlop> o{
      {QStringLiteral("KOD"), QStringLiteral("Kód"), QStringLiteral("ID"), 0, 12, Qt::AlignRight},
      {QStringLiteral("NEV"), QStringLiteral("Név"), QStringLiteral("SZLANEV"), 0, 56},
      {QStringLiteral("CIM"), QStringLiteral("Számlázási cím"), QStringLiteral("SZAMLAZASICIM"), 0, 66},
      {QStringLiteral("ADOSZAM"), QStringLiteral("Adószám"), QStringLiteral("ADOSZAM"), 0, 24},
      {QStringLiteral("EUADOSZAM"), QStringLiteral("EU adószám"), QStringLiteral("EUADOSZAM"), 0, 22},
      {QStringLiteral("KAPCSOLATTARTO"), QStringLiteral("Kapcsolattartó"), QStringLiteral("KAPCSOLATTARTO"), 0, 30},
      {QStringLiteral("TELEFONFAX"), QStringLiteral("Telefon / Fax"), QStringLiteral("TELEFONFAX"), 0, 32},
      {QStringLiteral("EMAIL"), QStringLiteral("E-mail cím"), QStringLiteral("EMAIL"), 0, 34}};
  // Left edges are summed from the widths with a 0.7 mm gap: code at 0, name at 12.7, billing
  // address at 69.4. The last column ends at 280.9 of the 281 mm, so widening one column means
  // narrowing another.
  double x = 0;
  for (ListaOszlop& c : o) {
    c.bal = x;
    x += c.szelesseg + 0.7;
    c.nyulik = c.nev != QLatin1String("KOD");
  }
  return o;
}

void TPartnernyomtForm::OszlopLepesek() {
  // The partner list has no totals.
  report::Band& osszesen = *ppReport2.band(report::BandKind::Summary);
  for (const char* e : {"OsszesenFelirat", "OsszesenVonal"})
    if (report::Element* el = osszesen.find(QString::fromLatin1(e))) el->visible = false;
  // Without this the hidden elements would still leave the band's empty space under the list.
  osszesen.height = 0;
  if (!RB2->isChecked()) return;
  report::Band& fej = *ppReport2.band(report::BandKind::PageHeader);
  report::Band& sor = *ppReport2.band(report::BandKind::Detail);
  const report::Element* cim = sor.find(QStringLiteral("CIM"));
  const report::Element* cimFelirat = fej.find(QStringLiteral("CIMFelirat"));
  // The postal elements are cloned from these two, so without them there is nothing to copy.
  // SorLepesek copes with a missing POSTAICIM.
  if (!cim || !cimFelirat) return;
  // Second caption line and the postal address under the billing one, found again on a
  // second generation of the same report.
  if (!fej.find(QStringLiteral("POSTAICIMFelirat"))) {
    // A copy by value keeps the font and width of the billing caption, and is taken before
    // push_back, which may move the elements that cimFelirat points into.
    report::Element f = *cimFelirat;
    f.name = QStringLiteral("POSTAICIMFelirat");
    f.text = QStringLiteral("Postázási (szállítási cím)");
    f.font.bold = false;
    f.rect.translate(0, kSor);
    fej.elements.push_back(f);
    // The band grows by one row and the rule below moves by the same 4.6 mm, so it stays under
    // both caption lines.
    fej.height += kSor;
    if (report::Element* v = fej.find(QStringLiteral("FejlecVonal"))) v->rect.translate(0, kSor);
  }
  if (!sor.find(QStringLiteral("POSTAICIM"))) {
    report::Element p = *cim;
    p.name = QStringLiteral("POSTAICIM");
    p.field = QStringLiteral("POSTAICIM");
    p.rect.translate(0, kSor);
    p.shiftWith = QStringLiteral("CIM");
    sor.elements.push_back(p);
  }
}

// Visibility is assigned both ways for every row, so what one row hid comes back for the next. The
// addresses are compared in their joined form: with the option ticked, "6720 Szeged, Fő u. 1." in
// both hides the postal line, while a differing postcode keeps it.
void TPartnernyomtForm::SorLepesek(report::Band& sor, const report::Context& c) {
  if (!RB2->isChecked()) return;
  const QString szla = c.value(QStringLiteral("SZAMLAZASICIM")).toString();
  const QString posta = c.value(QStringLiteral("POSTAICIM")).toString();
  if (report::Element* p = sor.find(QStringLiteral("POSTAICIM")))
    p->visible = !posta.isEmpty() && !(CBAzonosCimRejt && CBAzonosCimRejt->isChecked() && posta == szla);
  // TelefonFax already returns trimmed text, so a plain empty test is enough; EMAIL comes straight
  // from the grid and is trimmed first.
  if (report::Element* t = sor.find(QStringLiteral("TELEFONFAX")))
    t->visible = !c.value(QStringLiteral("TELEFONFAX")).toString().isEmpty();
  if (report::Element* e = sor.find(QStringLiteral("EMAIL")))
    e->visible = !c.value(QStringLiteral("EMAIL")).toString().trimmed().isEmpty();
}

ListaNyomtatasForras PartnerNyomtatasForras(TPartnernyilvForm& lista) {
  ListaNyomtatasForras f;
  // Cells are read from the grid later, while the filter state, its description and the row count
  // below are taken once, at this moment. The list should not be rebuilt in between.
  f.adatok = std::make_shared<PartnerSorok>(lista.wwDBGrid1);
  f.szurt = lista.szurtlistajelzo->isVisible();
  f.szuroLeiras = lista.SzuresLeiras;
  f.sorokSzama = lista.SorokSzama();
  // The lambda holds the register by reference, so it must not be called after that window is
  // gone.
  f.vezerlokEngedelyezese = [&lista](bool be) { lista.wwDBGrid1->setUpdatesEnabled(be); };
  return f;
}
