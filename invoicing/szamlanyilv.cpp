/*
 * Shows the issued invoices that a filter selects in a grid and registers the openers through
 * which other windows reach it. An opening builds the form, presets the filter by its mode and
 * runs the window. A list build turns the filter into one select whose result fills a working
 * table on the main connection. The grid then asks back for shown texts and row colours, worked
 * out from the stored fields of the row. The working table has one fixed name, so it is dropped
 * before a build and again on closing. The free functions and SzamlaListaSzuro depend on no
 * register window, so another invoice list can use them.
 */
#include "invoicing/szamlanyilv.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_kerekites.h"
#include "core/common_szovegek.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/splash.h"
#include "core/sqlhelpers.h"
#include "core/ui/ablaknyitok.h"
#include "platform/widgets/ablakkeret.h"
#include "invoicing/szamlaszures.h"
#include "invoicing/szamlatalloz.h"
#include "taxreport/navonlineszamla.h"

namespace {

// The list build and FormClose use this name, and the bulk update in Kikuldveallitas spells out
// the same text: change them together.
const QString kTemp = QStringLiteral("tempszamlak");

// The four summed fields are the ones SzamlaListaMezoFajtak marks as money; all of them must be
// present in the select of Lekerdezes.
TListaAblak::Beallitasok beallitasok() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Szamlanyilvantartas");
  b.fejlec = QStringLiteral("Számlák áttekintése (%1 számla)");
  b.rendezoMezo = QStringLiteral("KELT");
  b.kezdoOszlop = QStringLiteral("UGYFELNEV");
  b.ugrasBeallitas = true;
  b.osszegMezok = {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO"), QStringLiteral("KINTLEVOSEG")};
  b.listaJog = QStringLiteral("SZAMLALISTA_NYOMTATAS");  // "...nyomtatása, exportálása", as the list printout
  b.xlsFajlnev = QStringLiteral("Számlák listája");
  return b;
}

}  // namespace

// Sets up the columns first, then the display hook, then the buttons. The action pointers have no
// initial value, so nothing may use them before MuveletekLetrehozasa has run.
TSzamlanyilvForm::TSzamlanyilvForm(TNavUnit* nav, QWidget* parent)
    : TListaAblak(QStringLiteral("SzamlanyilvForm"), beallitasok(), parent), nav_(nav) {
  FejlecKep(QStringLiteral("BigSzamlak"));
  SugoTemakor(QStringLiteral("szamlak.htm"));
  SzamlaListaOszlopok(*this, {{"CALCNAVSTATUS", "NAV állapot", 28, true}, {"CALCSZLATIPUS", "Számla típusa", 25, true}});
  // Called with a row, a field and the stored value. The three computed columns hold only empty
  // strings in the working table, so their text comes from Szamitott; the rest go to the shared
  // formatter, which answers an invalid value for a field it does not format.
  wwDBGrid1->Modell()->megjelenites = [this](int sor, const QString& mezo, const QVariant& tarolt) -> QVariant {
    const QString m = mezo.toUpper();
    if (m == QLatin1String("ALLAPOT") || m == QLatin1String("CALCNAVSTATUS") || m == QLatin1String("CALCSZLATIPUS"))
      return Szamitott(sor, m);
    return SzamlaListaMegjelenites(m, tarolt);
  };
  MuveletekLetrehozasa();
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4), QStringLiteral("Szures"));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Lista nyomt. [F9]"), QKeySequence(Qt::Key_F9),
                      QStringLiteral("BlueNyomtatas"));
  connect(NyomtatasBtn, &QPushButton::clicked, this, [this] { NyomtatasActExecute(); });
  connect(SzuresBtn, &QPushButton::clicked, this, [this] { SzuresMeghivasa(false); });
  EgyebGomb();
  BezarasGomb();
}

TSzamlanyilvForm::~TSzamlanyilvForm() = default;

db::Connection& TSzamlanyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

// Only the value TELJESITES puts the period on the performance date. Any other one, such as the
// default UGYFELNEV, ends in the else branch and limits the issue date.
void TSzamlanyilvForm::InduloElsoalaphelyzet() {
  const QString kod = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés dátum intervallum"),
                                    QStringLiteral("EV"));
  const QString mezo = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés felajánlás mező"),
                                     QStringLiteral("UGYFELNEV"));
  QDateTime tol, ig;
  IdoszakBeallit(tol, ig, kod);
  // With either end of the period missing the filter stays as it was, without a half-open range.
  if (!tol.isValid() || !ig.isValid()) return;
  if (mezo == QLatin1String("TELJESITES")) {
    Szuro.TeljesitesTol = tol.date();
    Szuro.TeljesitesIg = ig.date();
  } else {
    Szuro.KeltTol = tol.date();
    Szuro.KeltIg = ig.date();
  }
}

// With frissitesNelkul set, only the filter changes; SzamlanyilvMegnyitas uses this before the
// window is shown, when there is no list to rebuild yet.
bool TSzamlanyilvForm::SzuresMeghivasa(bool frissitesNelkul) {
  if (!SzuroDialogus(this)) return false;
  if (!frissitesNelkul) {
    // The remembered row belongs to the old selection and may not be in the new one.
    EmlekezettSor = 0;
    Frissites();
    wwDBGrid1->setFocus();
  }
  return true;
}

void TSzamlanyilvForm::SzuresAlaphelyzet() { SzuroAlaphelyzet(); }

// Clears the whole filter before setting one condition, so nothing is left over to narrow the
// result. A second visible register is refused: both would drop and fill the same working table on
// the same connection.
bool TSzamlanyilvForm::Elohangolas(int mod, const QVariant& kulcs, const QString& nev) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->objectName() == objectName() && w->isVisible()) {
      HatterbenNyitvaFigyelmeztetes(w->windowTitle());
      return false;
    }
  SzuroAlaphelyzet();
  switch (mod) {
    case 2:  // one invoice: its number, exact match
      // A number made of spaces becomes empty after trimming and makes the opening fail.
      Szuro.Szamlaszam = kulcs.toString().trimmed();
      Szuro.SzamlaszamMod = 1;
      return !Szuro.Szamlaszam.isEmpty();
    case 3:  // the invoices of one partner, from the master data
      // toInt gives 0 for a missing or non-numeric key, which the check below turns into a
      // refusal. The product case works the same way.
      Szuro.UgyfelID = kulcs.toInt();
      Szuro.Ugyfelnev = nev;
      Szuro.UgyfelnevMod = 3;
      return Szuro.UgyfelID > 0;
    case 4:  // the invoices with one product on a line
      Szuro.TermekID = kulcs.toInt();
      Szuro.Termeknev = nev;
      Szuro.TermeknevMod = 3;
      return Szuro.TermekID > 0;
    default:
      return false;
  }
}

// Runs from the event loop after Lekerdezes has scheduled it: asks for the reporting states, sends
// what is to be reported, then rebuilds the list.
void TSzamlanyilvForm::statuszKovetes() {
  // The answers come while the list is shown and usable (the helpers' waits pump events); the
  // list is rebuilt on the current row when they are in.
  TFolyamatbanForm& f = Folyamatban();
  f.ProgressBar1->hide();
  f.Mutat();
  f.Uzenet(QStringLiteral("NAV számla lekérdezés..."));
  // Restores the shared progress window on every way out. It is destroyed after the Frissites
  // below, so kovetesFut_ is still true during that rebuild and Lekerdezes cannot schedule a
  // second run from it.
  struct Vissza {
    TSzamlanyilvForm* w;
    TFolyamatbanForm& f;
    ~Vissza() {
      f.Bezar();
      f.ProgressBar1->show();
      w->kovetesFut_ = false;
    }
  } vissza{this, f};
  nav_->NAVSTATUSLekerdezesFrissites(0, true, false);
  nav_->SzamlaFeladas(0, false);
  // The window may have been closed during the waits; rebuilding then would create the working
  // table again for nobody.
  if (isVisible()) {
    // Read after the waits, because the user may have moved to another row meanwhile.
    EmlekezettSor = AktualisKulcs();
    Frissites();
  }
}

// Fills the working table from the filter and hands its name back in l. False means that the table
// could not be made and the user has been told.
bool TSzamlanyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  // A raised status-timer flag: the follow-up starts once this list is shown. The flag stays up
  // while one runs, so the next build after it serves it: never two at once.
  if (nav_ && nav_->NavStatusTimer && nav_->NavStatusTimer->Tag == 1 && !kovetesFut_) {
    // Takes the request: with the flag lowered and the timer stopped, the next build does not
    // start the same follow-up again.
    nav_->NavStatusTimer->Tag = 0;
    nav_->NavStatusTimer->stop();
    kovetesFut_ = true;
    // A zero delay puts the call off until control returns to the event loop, so this build
    // finishes first. With this as context, the call is dropped if the form is destroyed before.
    QTimer::singleShot(0, this, [this] { statuszKovetes(); });
  }
  bool szurt = false;
  // The outstanding amount is computed here: 12700 payable with 5000 settled gives 7700. The three
  // empty strings at the end only create fields for the computed columns. Rights checks, row
  // colours and menus read other fields of this list, so a field without a grid column may still
  // be needed.
  if (!SzamlaTabla(Kapcsolat(), kTemp,
                   QStringLiteral("sz.id,sz.szamlaszam,sz.ugyfelid,sz.ugyfelnev,sz.kelt,sz.teljesites,sz.esedekesseg,"
                                  "sz.kiegyenlites,sz.felhasznalonev,sz.netto,sz.afa,sz.brutto,"
                                  "(sz.fizetendo-sz.kiegyenlitve) kintlevoseg,sz.peldanyszam,sz.hivatkozasiszam,"
                                  "sz.hivatkozasjelzo,sz.buildno,sz.tizedesbeallitasok,sz.navstatus,sz.eszamlafile,"
                                  "sz.kikuldve,(select f.megnevezes from fizmod f where f.id=sz.fizmodkod) fizetesimod,"
                                  "'' allapot,'' calcnavstatus,'' calcszlatipus"),
                   SzuresLeiras, szurt))
    return false;
  if (szurt) SzuresAktiv = true;
  l.tabla = kTemp;
  return true;
}

SzamlaListaSzuro::SzamlaListaSzuro() { SzuroAlaphelyzet(); }

// Places the caller's own columns after the common ones and then sets the field kinds, so both
// stay in step for every list that uses it.
void SzamlaListaOszlopok(TListaAblak& lista, const QList<RegisterGrid::Oszlop>& tovabbiak) {
  QList<RegisterGrid::Oszlop> o{{"SZAMLASZAM", "Számlaszám", 12},   {"UGYFELNEV", "Partner neve", 40},
                                {"FIZETESIMOD", "Fizetési mód", 16}, {"KELT", "Kelt", 12},
                                {"TELJESITES", "Teljesítés", 12},    {"ESEDEKESSEG", "Fiz. határidő", 12},
                                {"KIEGYENLITES", "Kiegyenlítés", 12}, {"NETTO", "Nettó", 13},
                                {"AFA", "ÁFA", 13},                  {"BRUTTO", "Bruttó", 13},
                                {"KINTLEVOSEG", "Kintlévőség", 13},  {"ALLAPOT", "Megjegyzés", 38, true}};
  lista.wwDBGrid1->Oszlopok(o + tovabbiak);
  SzamlaListaMezoFajtak(lista);
}

// The same eight fields are named in SzamlaListaMegjelenites; a new date or money column has to be
// added in both.
void SzamlaListaMezoFajtak(TListaAblak& lista) {
  for (const char* m : {"KELT", "TELJESITES", "ESEDEKESSEG", "KIEGYENLITES"})
    lista.MezoFajtaja(QString::fromLatin1(m), TListaAblak::MezoFajta::Datum);
  for (const char* m : {"NETTO", "AFA", "BRUTTO", "KINTLEVOSEG"})
    lista.MezoFajtaja(QString::fromLatin1(m), TListaAblak::MezoFajta::Penz);
}

// A null date is shown as empty text, while 5 March 2024 becomes 2024.03.05. with the closing dot.
QVariant SzamlaListaMegjelenites(const QString& mezo, const QVariant& tarolt) {
  const QString m = mezo.toUpper();
  if (m == QLatin1String("KELT") || m == QLatin1String("TELJESITES") || m == QLatin1String("ESEDEKESSEG") ||
      m == QLatin1String("KIEGYENLITES"))
    return tarolt.isNull() ? QString() : tarolt.toDate().toString(QStringLiteral("yyyy.MM.dd."));
  if (m == QLatin1String("NETTO") || m == QLatin1String("AFA") || m == QLatin1String("BRUTTO") ||
      m == QLatin1String("KINTLEVOSEG"))
    return SzamFormaz(Munkamenet().VegosszegTizedes, tarolt.toDouble()) + QStringLiteral(" Ft");
  return QVariant();
}

void SzamlaListaSzuro::SzuroAlaphelyzet() {
  SzamlaSzuroAdatokAlaphelyzet(Szuro, Fizmodok, NavAllapotok, PartnerCsoportok, Afakulcsok, TermekCsoportok,
                               Felhasznalok);
}

// The dialog works from the values loaded into it, and the members are written back only after
// acceptance, so a cancelled dialog leaves the filter untouched.
bool SzamlaListaSzuro::SzuroDialogus(QWidget* szulo) {
  if (HatterbenNyitva({QStringLiteral("SzamlaSzuresForm")})) return false;
  TSzamlaSzuresForm d(szulo);
  d.setWindowTitle(QStringLiteral("Számlák szűrése"));
  d.SzuresAdatokBetoltese(Szuro, Fizmodok, Felhasznalok, TermekCsoportok, Afakulcsok, PartnerCsoportok, NavAllapotok);
  d.exec();
  if (d.result() != QDialog::Accepted) return false;
  d.SzuresAdatokElmentese(Szuro, Fizmodok, Felhasznalok, TermekCsoportok, Afakulcsok, PartnerCsoportok, NavAllapotok);
  return true;
}

// Builds the select from pieces joined without a separator, so each piece has to end with a space.
bool SzamlaListaSzuro::SzamlaTabla(db::Connection& c, const QString& tabla, const QString& mezok, QStringList& leiras,
                                   bool& szurt) {
  QStringList sql{QStringLiteral("select ") + mezok + QStringLiteral(" from szamla sz ")};
  // The condition on id gives the later AND parts a where to attach to. The partner table is
  // joined only when a partner group is chosen, which spares the join in the other cases.
  sql << (SzuresCsopUres(PartnerCsoportok) ? QStringLiteral("where sz.id>0 ")
                                            : QStringLiteral("left join ugyfel u on u.id=sz.ugyfelid where sz.id>0 "));
  szurt = SzamlaSzuresFeltetelek(sql, leiras, Szuro, Fizmodok, NavAllapotok, PartnerCsoportok, Felhasznalok);
  QStringList tetel;
  QStringList tetelLeiras;
  // Line conditions are collected apart because they go into a subselect on the invoice lines.
  // With in, an invoice that has three matching lines is still listed once; a plain join would
  // list it three times.
  if (SzamlatetelSzuresFeltetelek(tetel, tetelLeiras, Szuro, Afakulcsok, TermekCsoportok)) {
    sql << QStringLiteral("AND (sz.id in (select szt.szamlafejid from szamlatetel szt ")
        << (SzuresCsopUres(TermekCsoportok) ? QStringLiteral("where szt.szamlafejid>0 ")
                                             : QStringLiteral("left join termek t on t.id=szt.termekid where szt.szamlafejid>0 "))
        << tetel << QStringLiteral(")) ");
    leiras << tetelLeiras;
    szurt = true;
  }
  // The table of the previous build has the same name and must be gone before the new one is
  // created.
  TempTablaTorles(c, tabla);
  if (!Szuro.Ervenytelenitett) StornozottSzamlakTemp();
  if (!Szuro.Modositott) HelyesbitettSzamlakTemp();
  QString hiba;
  if (!c.createTempFromSelect(tabla, sql.join(QString()), &hiba)) {
    Figyelmeztetes(QStringLiteral("A számlák listája nem készíthető el: ") + hiba);
    return false;
  }
  return true;
}

// Gathers the fields that both the remark and the row colour are derived from. Without
// navAllapottal the reporting field is not read and navStatusz keeps its initial value, so a list
// lacking that field can use this too.
SzamlaAllapotAdatok SzamlaSorAllapot(const RegisterGrid* g, int sor, bool navAllapottal) {
  SzamlaAllapotAdatok a;
  a.eszamla = !g->Ertek(sor, QStringLiteral("ESZAMLAFILE")).toString().trimmed().isEmpty();
  a.kikuldve = g->Ertek(sor, QStringLiteral("KIKULDVE")).toString() == QLatin1String("T");
  a.peldanyszam = g->Ertek(sor, QStringLiteral("PELDANYSZAM")).toInt();
  a.hivatkozasJelzo = g->Ertek(sor, QStringLiteral("HIVATKOZASJELZO")).toString().trimmed();
  a.hivatkozasiSzam = g->Ertek(sor, QStringLiteral("HIVATKOZASISZAM")).toString();
  a.hatarido = g->Ertek(sor, QStringLiteral("ESEDEKESSEG")).toDate();
  a.kiegyenlitve = g->Ertek(sor, QStringLiteral("KIEGYENLITES")).toDate();
  a.nyitottOsszeg = g->Ertek(sor, QStringLiteral("KINTLEVOSEG")).toDouble();
  if (navAllapottal) a.navStatusz = g->Ertek(sor, QStringLiteral("NAVSTATUS")).toInt();
  return a;
}

// Expects the field name in capitals, as the display hook passes it; any name other than the two
// tested ones gives the remark. The cuts to 28 and 38 characters equal the widths given to those
// columns.
QString TSzamlanyilvForm::Szamitott(int sor, const QString& mezo) const {
  const RegisterGrid* g = wwDBGrid1;
  const QString eszamla = g->Ertek(sor, QStringLiteral("ESZAMLAFILE")).toString().trimmed();
  if (mezo == QLatin1String("CALCSZLATIPUS")) return eszamla.isEmpty() ? QStringLiteral("Papír") : QStringLiteral("E-számla");
  if (mezo == QLatin1String("CALCNAVSTATUS"))
    return TNavUnit::GetNAVStatusAllapot(g->Ertek(sor, QStringLiteral("NAVSTATUS")).toInt()).left(28);
  return SzamlaAllapotSzoveg(SzamlaSorAllapot(wwDBGrid1, sor, true)).left(38);
}

QColor TSzamlanyilvForm::SorSzin(int sor) const {
  const RegisterGrid* g = wwDBGrid1;
  // An invalid colour means no colouring, for a row without a real invoice id.
  if (g->Ertek(sor, QStringLiteral("ID")).toInt() <= 0) return QColor();
  QColor betu, hatter;
  SzamlaAllapotSzin(betu, hatter, SzamlaSorAllapot(wwDBGrid1, sor, true));
  return hatter;
}

// Does nothing for a row without a reporting state, and asks for the right only after that.
void TSzamlanyilvForm::NavLogMegnyitas() {
  const int id = AktualisKulcs();
  if (id <= 0 || wwDBGrid1->AktualisErtek(QStringLiteral("NAVSTATUS")).toInt() <= 0) return;
  // The log window can resend, mark as done and annul: it needs the reporting right.
  if (!Jogosultsag(QStringLiteral("NAVBEKOTES"))) return;
  const QVariant v = ParameteresAblakMegnyitas(QStringLiteral("NAVOnlineszamlaLogForm"), this,
                                               {id, QStringLiteral("SZAMLANYILVFORM")});
  // A true answer from the log window brings a rebuild, with the cursor back on the same invoice.
  if (v.toBool()) {
    EmlekezettSor = id;
    Frissites();
  }
}

void TSzamlanyilvForm::ListaElkeszult(const QString&) {
  const int oszlop = wwDBGrid1->MezoOszlop(QStringLiteral("CALCNAVSTATUS"));
  if (oszlop >= 0)
    wwDBGrid1->setColumnHidden(oszlop, BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty());
}

// With reporting states 0, 3, 0, 0, 5 in rows 0 to 4 and the invoice of row 1 shown, a step of +1
// passes rows 2 and 3 and stops on row 4. A further +1 finds no row and answers the same id.
int TSzamlanyilvForm::NavLeptetes(int szamlaId, int irany) {
  RegisterGrid* g = wwDBGrid1;
  if (!g->Pozicional(QStringLiteral("ID"), szamlaId)) return szamlaId;
  // No return may be added between here and the enabling below, or the grid would stay disabled.
  g->setEnabled(false);
  // Keeps the user's column while stepping; without a current cell the index is -1 and qMax makes
  // it 0.
  const int oszlop = qMax(0, g->currentIndex().column());
  const int utolso = SorokSzama() - 1;
  int sor = g->currentIndex().row();
  int talalt = szamlaId;
  while ((irany < 0 && sor > 0) || (irany > 0 && sor < utolso)) {
    sor += irany < 0 ? -1 : 1;
    const int id = g->Ertek(sor, QStringLiteral("ID")).toInt();
    if (id != szamlaId && g->Ertek(sor, QStringLiteral("NAVSTATUS")).toInt() > 0) {
      talalt = id;
      break;
    }
  }
  // After an unsuccessful search sor stands on the first or last row, so the cursor may move only
  // when something was found.
  if (talalt != szamlaId)
    g->setCurrentIndex(g->Modell()->index(sor, oszlop));
  g->setEnabled(true);
  return talalt;
}

// The base class closes first: a working table that is still being read could not be dropped.
void TSzamlanyilvForm::FormClose() {
  TListaAblak::FormClose();
  TempTablaTorles(Kapcsolat(), kTemp);
}

namespace {
// Holds a function, not the module itself, so the module is asked for anew at each opening. It is
// empty until registration, and the form then gets a null module.
std::function<TNavUnit*()>& navModul() {
  static std::function<TNavUnit*()> m;
  return m;
}
}  // namespace

// Runs the window and returns after it is closed. True tells that it was shown, false that the
// preset or the first filter dialog stopped the opening.
QVariant SzamlanyilvMegnyitas(QWidget* parent, const QVariantList& p) {
  TSzamlanyilvForm f(navModul() ? navModul()() : nullptr, parent);
  // A missing argument reads as 0, so an empty list means the ordinary opening.
  const int mod = p.value(0).toInt();
  if (mod == 1) {
    QStringList feliratok;
    // This mode sets only the reporting states on an otherwise default filter: no default period
    // is applied and no dialog is offered.
    TNavUnit::NAVSTATUSCheckboxFeltoltes(f.NavAllapotok, feliratok, true);
  } else if (mod >= 2 && mod <= 4) {
    if (!f.Elohangolas(mod, p.value(1), p.value(2).toString())) return QVariant(false);
  } else {
    f.InduloElsoalaphelyzet();
    if (KimutatasElottSzures() && !f.SzuresMeghivasa(true)) return QVariant(false);
  }
  f.exec();
  return QVariant(true);
}

// Stores the module's provider before the openers are registered, so that an opening through them
// finds it.
void SzamlanyilvAblakRegisztralasa(std::function<TNavUnit*()> modul) {
  navModul() = std::move(modul);
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kSzamlanyilv), &SzamlanyilvMegnyitas);
  // The product register's "affected invoices": (product id, name).
  ParameteresAblakNyitoRegisztral(QStringLiteral("SzamlanyilvTermekForm"), [](QWidget* parent, const QVariantList& p) {
    // Shifts the two arguments behind mode 4, the place where SzamlanyilvMegnyitas expects the key
    // and the name.
    return SzamlanyilvMegnyitas(parent, {4, p.value(0), p.value(1)});
  });
  // The offset picker of the issuing window: (partner id, buyer name, issue date, decimal
  // settings) -> the chosen invoice's id, 0 when none was chosen.
  ParameteresAblakNyitoRegisztral(QStringLiteral("SzamlaTallozForm"), [](QWidget* parent, const QVariantList& p) -> QVariant {
    if (HatterbenNyitva({QStringLiteral("SzamlaTallozForm")})) return QVariant(0);
    TSzamlaTallozForm f(parent);
    f.Elokeszites(p.value(0).toInt(), p.value(1).toString(), p.value(2).toDate(), p.value(3).toString());
    f.exec();
    return QVariant(f.result() == QDialog::Accepted ? f.AktualisKulcs() : 0);
  });
}
