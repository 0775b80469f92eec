/*
 * Provides the common base of turnover lists: it holds the invoice filter, turns it into SQL
 * conditions and fills a working table that the printout reads back. ForgalmiListaMegnyitas sets
 * the first period, may ask for the filter, then runs the window. Feltetelek and MunkaTabla serve
 * a derived list when it builds its rows, and SorMuveletek gives it the buttons and menus. The
 * functions at the end build menus and open data sheets for the current row.
 */
#include "reports/forgalmilista.h"

#include <QApplication>
#include <QPushButton>

#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlakiallittetel.h"
#include "invoicing/szamlanyilv.h"
#include "invoicing/szamlaszures.h"
#include "platform/dialogs/dialogservice.h"

TListaAblak::Beallitasok TForgalmiLista::ForgalmiBeallitasok(const QString& racsNev, const QString& fejlec,
                                                           const QString& kezdoOszlop, const QStringList& osszegMezok,
                                                           const QString& jog, const QString& xlsFajlnev) {
  Beallitasok b;
  b.racsNev = racsNev;
  b.fejlec = fejlec;
  // A missing setting reads as "0" and sorts by NETTO; a stored value other than "0" sorts by
  // BRUTTO.
  b.rendezoMezo = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) != QLatin1String("0")
                      ? QStringLiteral("BRUTTO")
                      : QStringLiteral("NETTO");
  b.irany = QStringLiteral("DESC");
  b.kezdoOszlop = kezdoOszlop;
  b.osszegMezok = osszegMezok;
  b.listaJog = jog;
  b.xlsFajlnev = xlsFajlnev;
  return b;
}

TForgalmiLista::TForgalmiLista(const QString& objectName, const Beallitasok& b, const QString& munkaTabla,
                               const QString& szuresCim, QWidget* parent)
    : TListaAblak(objectName, b, parent), munkaTabla_(munkaTabla), szuresCim_(szuresCim) {
  for (const char* m : {"NETTO", "AFA", "BRUTTO", "KINTLEVOSEG"}) MezoFajtaja(QString::fromLatin1(m), MezoFajta::Penz);
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9), QStringLiteral("Nyomtatas"));
  connect(SzuresBtn, &QPushButton::clicked, this, [this] { SzuresMeghivasa(false); });
  connect(NyomtatasBtn, &QPushButton::clicked, this, [this] { NyomtatasActExecute(); });
  SzuresAlaphelyzet();
}

db::Connection& TForgalmiLista::Kapcsolat() { return DataModule1().MainConnection; }

// The stored period code becomes a pair of dates, which go to the fulfilment dates only when the
// stored field is TELJESITES. Other values, the default UGYFELNEV among them, put the period on
// the issue dates.
void TForgalmiLista::InduloElsoalaphelyzet() {
  const QString kod = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés dátum intervallum"), QStringLiteral("EV"));
  const QString mezo =
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés felajánlás mező"), QStringLiteral("UGYFELNEV"));
  QDateTime tol, ig;
  IdoszakBeallit(tol, ig, kod);
  if (mezo == QLatin1String("TELJESITES")) {
    SzuroAdatok.TeljesitesTol = tol.date();
    SzuroAdatok.TeljesitesIg = ig.date();
  } else {
    SzuroAdatok.KeltTol = tol.date();
    SzuroAdatok.KeltIg = ig.date();
  }
}

void TForgalmiLista::SzuresAlaphelyzet() {
  SzamlaSzuroAdatokAlaphelyzet(SzuroAdatok, Fizmodok, NavAllapotok, PartnerCsoportok, Afakulcsok, TermekCsoportok, Felhasznalok);
}

bool TForgalmiLista::SzuresMeghivasa(bool frissitesNelkul) {
  // One invoice filter dialog at a time.
  if (HatterbenNyitva({QStringLiteral("SzamlaSzuresForm")})) return false;
  TSzamlaSzuresForm f(this);
  f.Cim(szuresCim_);
  f.SzuresAdatokBetoltese(SzuroAdatok, Fizmodok, Felhasznalok, TermekCsoportok, Afakulcsok, PartnerCsoportok, NavAllapotok);
  if (platform::DialogService::instance().modal(f) != QDialog::Accepted) return false;
  // The dialog's state is copied back only after confirmation, so cancelling leaves the list's
  // filter as it was.
  f.SzuresAdatokElmentese(SzuroAdatok, Fizmodok, Felhasznalok, TermekCsoportok, Afakulcsok, PartnerCsoportok, NavAllapotok);
  if (!frissitesNelkul) {
    EmlekezettSor = 0;
    Frissites();
    wwDBGrid1->setFocus();
  }
  return true;
}

bool TForgalmiLista::Feltetelek(QStringList& fej, QStringList& tetel) {
  // Both results are taken before they are joined: with the calls written inside the "||", a true
  // header part would skip the line part, and its conditions and description would be missing.
  const bool a = SzamlaSzuresFeltetelek(fej, SzuresLeiras, SzuroAdatok, Fizmodok, NavAllapotok, PartnerCsoportok, Felhasznalok);
  const bool b = SzamlatetelSzuresFeltetelek(tetel, SzuresLeiras, SzuroAdatok, Afakulcsok, TermekCsoportok);
  SzuresAktiv = a || b;
  // These two depend on the filter's flags alone, so they also run when no condition was added.
  if (!SzuroAdatok.Ervenytelenitett) StornozottSzamlakTemp();
  if (!SzuroAdatok.Modositott) HelyesbitettSzamlakTemp();
  return SzuresAktiv;
}

bool TForgalmiLista::MunkaTabla(const QString& select, RegisterLekerdezes& l) {
  QString hiba;
  UtolsoSelect = select;
  // The previous table goes first because the new one takes the same name; l.tabla is set only
  // after a successful build.
  Kapcsolat().dropTemp(munkaTabla_);
  if (!Kapcsolat().createTempFromSelect(munkaTabla_, select, &hiba)) {
    Figyelmeztetes(QStringLiteral("A kimutatás elkészítése nem sikerült!\n") + hiba);
    return false;
  }
  l.tabla = munkaTabla_;
  return true;
}

std::shared_ptr<report::TableData> TForgalmiLista::NyomtatasiSorok(const QStringList& mezok) {
  auto adatok = std::make_shared<report::TableData>(mezok);
  // ID settles the order of rows with equal sort values, so the working table needs an ID column
  // besides the requested fields. A failed select gives a table without rows.
  if (auto q = Kapcsolat().select(QStringLiteral("select ") + mezok.join(',') + QStringLiteral(" from ") + munkaTabla_ +
                                  QStringLiteral(" order by ") + RendezoMezo + ' ' + Irany + QStringLiteral(", ID")))
    while (q->next()) {
      QVariantList sor;
      for (int i = 0; i < mezok.size(); ++i) sor << q->value(i);
      adatok->addRow(sor);
    }
  return adatok;
}

ListaNyomtatasForras TForgalmiLista::NyomtatasiForras(const QStringList& mezok) {
  ListaNyomtatasForras f;
  f.adatok = NyomtatasiSorok(mezok);
  // A description alone also marks the printout as filtered, even when neither condition builder
  // reported a condition.
  f.szurt = SzuresAktiv || !SzuresLeiras.isEmpty();
  f.szuroLeiras = SzuresLeiras;
  f.sorokSzama = SorokSzama();
  f.netto = Osszeg(QStringLiteral("NETTO"));
  f.afa = Osszeg(QStringLiteral("AFA"));
  f.brutto = Osszeg(QStringLiteral("BRUTTO"));
  return f;
}

namespace {
std::function<TNavUnit*()>& NavModul() {
  // The static inside the function is built at first use, so the module can be registered during
  // start-up in whatever order.
  static std::function<TNavUnit*()> m;
  return m;
}
}  // namespace

void ForgalmiListakNavModul(std::function<TNavUnit*()> modul) { NavModul() = std::move(modul); }

void TForgalmiLista::SorMuveletek(const QString& racsFejlec, const QList<QAction*>& egyeb) {
  SzamlakBtn = Gomb(QStringLiteral("SzamlakBtn"), QStringLiteral("Számlák [Enter]"), QKeySequence(), QStringLiteral("blueelokep"));
  SzamlakBtn->setToolTip(QStringLiteral("Számlák áttekintése"));
  connect(SzamlakBtn, &QPushButton::clicked, this, [this] { SzamlakAttekinteseActExecute(); });
  SzamlakAct = new QAction(QStringLiteral("Számlák áttekintése"), this);
  connect(SzamlakAct, &QAction::triggered, this, [this] { SzamlakAttekinteseActExecute(); });
  // Both menus hold the same QAction objects: disabling or renaming one of the member's actions
  // shows in the button's menu and in the row menu alike.
  EgyebPopup = MuveletMenu(this, QStringLiteral("Egyéb funkciók:"), egyeb);
  EgyebPopup->setObjectName(QStringLiteral("EgyebPopup"));
  RacsPopup = MuveletMenu(this, racsFejlec, QList<QAction*>{SzamlakAct, nullptr} + egyeb);
  RacsPopup->setObjectName(QStringLiteral("RacsPopup"));
  wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wwDBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { RacsPopup->popup(wwDBGrid1->viewport()->mapToGlobal(p)); });
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12), QStringLiteral("MenuKep"));
  connect(EgyebBtn, &QPushButton::clicked, this, [this] { GombMenu(EgyebPopup, EgyebBtn); });
}

void TForgalmiLista::SzamlakAttekinteseActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) return;
  if (HatterbenNyitva({QString::fromLatin1(foablak::kSzamlanyilv)})) return;
  TSzamlanyilvForm f(NavModul() ? NavModul()() : nullptr, this);
  f.Szuro = SzuroAdatok;
  f.Fizmodok = Fizmodok;
  f.NavAllapotok = NavAllapotok;
  f.PartnerCsoportok = PartnerCsoportok;
  f.Afakulcsok = Afakulcsok;
  f.TermekCsoportok = TermekCsoportok;
  f.Felhasznalok = Felhasznalok;
  // Narrowing works on the register's copy of the filter, after the copying above; the list's own
  // filter stays whole.
  SzuroSzukites(f.Szuro);
  f.exec();
}

QMenu* MuveletMenu(QWidget* szulo, const QString& fejlec, const QList<QAction*>& muveletek) {
  auto* m = new QMenu(szulo);
  QAction* f = m->addAction(fejlec);
  QFont b = f->font();
  b.setBold(true);
  f->setFont(b);
  f->setEnabled(false);
  for (QAction* a : muveletek)
    if (a) m->addAction(a);
    else m->addSeparator();
  return m;
}

QAction* ListaMuvelet(TListaAblak& lista, const QString& felirat, const QKeySequence& billentyu, std::function<void()> fv) {
  auto* a = new QAction(felirat, &lista);
  a->setShortcut(billentyu);
  a->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(a, &QAction::triggered, &lista, std::move(fv));
  // Adding the action to the window makes its shortcut work without a menu being open.
  lista.addAction(a);
  return a;
}

void PartnerAdatlapMegnyitas(TListaAblak& l, const QString& hivoNev) {
  if (l.SorokSzama() == 0 || !Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) return;
  // A NULL partner id converts to 0 and so gets the same warning as a stored 0.
  const int id = l.wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt();
  if (id == 0) {
    Figyelmeztetes(QStringLiteral("Ennek a partnernek nincs adatlapja!"));
    return;
  }
  ParameteresAblakMegnyitas(QStringLiteral("PartnerszerkForm"), &l, {hivoNev, id, 0, QString()});
}

void TermekAdatlapMegnyitas(TListaAblak& l) {
  if (l.SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TERMEK_MEGTEKINT"))) return;
  const int id = l.wwDBGrid1->AktualisErtek(QStringLiteral("TERMEKID")).toInt();
  if (id == 0) {
    Figyelmeztetes(QStringLiteral("Ennek a tételnek nincs adatlapja!"));
    return;
  }
  // The product editor is installed by the product register's library.
  TermekSzerkeszto szerkeszto = TermekSzerkesztoCsere({});
  // The call above fetched the installed editor by putting an empty one in its place, so it must
  // be put back at once; otherwise the next opening would find none.
  TermekSzerkesztoCsere(szerkeszto);
  if (szerkeszto) szerkeszto(&l, id);
}

void ForgalmiListaMegnyitas(TForgalmiLista& lista) {
  // The period must be set before the filter dialog loads, so that the dialog offers it.
  // Cancelling that dialog means the list is not opened.
  lista.InduloElsoalaphelyzet();
  if (KimutatasElottSzures() && !lista.SzuresMeghivasa(true)) return;
  lista.exec();
}
