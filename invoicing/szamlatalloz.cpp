/*
 * Lets the user pick one invoice from a filtered list and accepts the dialog only when that
 * invoice fits the new one. The caller first passes its presets to Elokeszites, which fills the
 * filter and keeps a separate copy of the expected buyer and decimals. Lekerdezes then builds a
 * temporary table through the invoice filter and hands its name to the base list. Because the copy
 * is kept apart, the user may change the filter freely and KivalasztActExecute still compares the
 * pick with the original presets.
 */
#include "invoicing/szamlatalloz.h"

#include <QPushButton>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/sqlhelpers.h"
#include "invoicing/szamlanyomt.h"

namespace {

// Lekerdezes fills the table of this name and FormClose drops it, so both have to use the same
// constant.
const QString kTemp = QStringLiteral("tempszamlatalloz");

TListaAblak::Beallitasok beallitasok() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Bizonylattallozas");
  b.fejlec = QStringLiteral("Számla kiválasztása");
  b.rendezoMezo = QStringLiteral("KELT");
  b.kezdoOszlop = QStringLiteral("SZAMLASZAM");
  b.ugrasBeallitas = true;
  b.minSzelesseg = 1000;
  // These names have to match columns of the select in Lekerdezes; KINTLEVOSEG is computed there
  // under that alias.
  b.osszegMezok = {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO"), QStringLiteral("KINTLEVOSEG")};
  return b;
}

}  // namespace

TSzamlaTallozForm::TSzamlaTallozForm(QWidget* parent)
    : TListaAblak(QStringLiteral("SzamlaTallozForm"), beallitasok(), parent) {
  FejlecKep(QStringLiteral("BigSzamlak"));
  SugoTemakor(QStringLiteral("szamlatalloz.htm"));
  SzamlaListaOszlopok(*this, {});
  // The query delivers ALLAPOT as an empty text, so the status is worked out here from the other
  // columns of the row and cut to 38 characters. The remaining columns go through the shared
  // invoice list formatting.
  wwDBGrid1->Modell()->megjelenites = [this](int sor, const QString& mezo, const QVariant& tarolt) -> QVariant {
    if (mezo.compare(QLatin1String("ALLAPOT"), Qt::CaseInsensitive) == 0)
      return SzamlaAllapotSzoveg(SzamlaSorAllapot(wwDBGrid1, sor, false)).left(38);
    return SzamlaListaMegjelenites(mezo, tarolt);
  };
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4), QStringLiteral("Szures"));
  MegtekintesBtn = Gomb(QStringLiteral("MegtekintesBtn"), QStringLiteral("Megtekintés [F9]"), QKeySequence(Qt::Key_F9),
                        QStringLiteral("Elokep"));
  KivalasztBtn = Gomb(QStringLiteral("KivalasztBtn"), QStringLiteral("Kiválasztás"), QKeySequence(), QStringLiteral("Rendben"));
  connect(SzuresBtn, &QPushButton::clicked, this, [this] { SzuresActExecute(); });
  connect(MegtekintesBtn, &QPushButton::clicked, this, [this] { MegtekintesActExecute(); });
  connect(KivalasztBtn, &QPushButton::clicked, this, [this] { KivalasztActExecute(); });
  BezarasGomb(QStringLiteral("Mégse [Esc]"));
}

TSzamlaTallozForm::~TSzamlaTallozForm() = default;

db::Connection& TSzamlaTallozForm::Kapcsolat() { return DataModule1().MainConnection; }

void TSzamlaTallozForm::Elokeszites(int ugyfelId, const QString& ugyfelnev, const QDate& kelt, const QString& tizedesek) {
  SzuroAlaphelyzet();
  Szuro.UgyfelID = ugyfelId;
  Szuro.Ugyfelnev = ugyfelnev.trimmed();
  // Mode 3 makes the filter compare the partner id and leave the name out; mode 1 asks for the
  // exact name. Partner 42 gives "sz.ugyfelid=42", while id 0 with a typed name gives
  // "sz.ugyfelnev = '...'".
  Szuro.UgyfelnevMod = ugyfelId >= 1 ? 3 : 1;
  // With these four off the filter drops stornos, corrections and the invoices that either of them
  // refers to.
  Szuro.Ervenytelenito = Szuro.Ervenytelenitett = Szuro.Modosito = Szuro.Modositott = false;
  // Switching off the three unsettled states leaves the two settled ones as the reset set them.
  Szuro.Kintlevoseg = Szuro.LejartKintlevoseg = Szuro.Tulfizetes = false;
  // The search starts on 1 January of the year before the new invoice: an issue date of 2024-03-15
  // gives 2023-01-01. An invalid date becomes a null date, which the filter takes as no bound.
  Szuro.KeltTol = kelt.isValid() ? QDate(kelt.year() - 1, 1, 1) : QDate();
  Szuro.KeltIg = QDate();
  // A gross total of at least 1 keeps zero and negative invoices out of the list.
  Szuro.BruttoTol = QStringLiteral("1");
  VartUgyfelID = ugyfelId;
  VartUgyfelnev = ugyfelnev.trimmed();
  UjTizedesek = TizedesBeallitasokBont(tizedesek).value_or(TizedesBeallitasok{});
}

bool TSzamlaTallozForm::Lekerdezes(RegisterLekerdezes& l) {
  bool szurt = false;
  // The form reads ID, UGYFELID, UGYFELNEV, ESZAMLAFILE and TIZEDESBEALLITASOK from the rows by
  // name, so these columns have to stay in the list. On failure the method returns before it names
  // a table for the list.
  if (!SzamlaTabla(Kapcsolat(), kTemp,
                   QStringLiteral("sz.id,sz.szamlaszam,sz.tipusinfo,sz.ugyfelid,sz.ugyfelnev,sz.kelt,sz.teljesites,"
                                  "sz.esedekesseg,sz.kiegyenlites,sz.netto,sz.afa,sz.brutto,"
                                  "(sz.fizetendo-sz.kiegyenlitve) kintlevoseg,sz.peldanyszam,sz.hivatkozasiszam,"
                                  "sz.hivatkozasjelzo,sz.buildno,sz.tizedesbeallitasok,sz.eszamlafile,sz.kikuldve,"
                                  "(select f.megnevezes from fizmod f where f.id=sz.fizmodkod) fizetesimod,'' allapot"),
                   SzuresLeiras, szurt))
    return false;
  if (szurt) SzuresAktiv = true;
  l.tabla = kTemp;
  return true;
}

QColor TSzamlaTallozForm::SorSzin(int sor) const {
  // A row without a positive id has no invoice status to colour; an invalid QColor is returned for
  // it.
  if (wwDBGrid1->Ertek(sor, QStringLiteral("ID")).toInt() <= 0) return QColor();
  QColor betu, hatter;
  SzamlaAllapotSzin(betu, hatter, SzamlaSorAllapot(wwDBGrid1, sor, false));
  return hatter;
}

void TSzamlaTallozForm::SzuresActExecute() {
  if (!SzuroDialogus(this)) return;
  EmlekezettSor = 0;
  Frissites();
  wwDBGrid1->setFocus();
}

void TSzamlaTallozForm::MegtekintesActExecute() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("SZAMLA_ELOKEP"))) return;
  // An invoice counts as electronic when its file name is not blank, the same test the invoice
  // type filter makes in SQL.
  const bool eszamla = !wwDBGrid1->AktualisErtek(QStringLiteral("ESZAMLAFILE")).toString().trimmed().isEmpty();
  TSzamlaNyomtForm().Nyomtatas(id, QStringLiteral("Screen"), eszamla ? 10 : 0, QStringLiteral("szamla"), QString());
}

void TSzamlaTallozForm::KivalasztActExecute() {
  if (SorokSzama() == 0 || AktualisKulcs() <= 0) {
    Figyelmeztetes(QStringLiteral("Válasszon ki egy számlát (használja a Szűrés gombot a kereséshez)!"));
    return;
  }
  const QString kerdesVege = QStringLiteral("\nBiztos benne, hogy ezt a számlát szeretné beszámítani?");
  // A partner from the register is compared by id, a typed-in buyer (id 0) by name with case
  // ignored. A difference only raises a question, so the user can still go on to the decimals
  // check.
  if (VartUgyfelID != 0 && wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt() != VartUgyfelID) {
    if (!Kerdes(QStringLiteral("Ügyfélkód alapján a kiválasztott számla egy másik partnerhez tartozik!") + kerdesVege,
                QStringLiteral("Figyelem"), false))
      return;
  } else if (VartUgyfelID == 0 &&
             wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELNEV")).toString().toUpper() != VartUgyfelnev.toUpper()) {
    if (!Kerdes(QStringLiteral("A kiválasztott számla egy másik partnerhez tartozik!") + kerdesVege, QStringLiteral("Figyelem"),
                false))
      return;
  }
  const TizedesBeallitasok sor =
      TizedesBeallitasokBont(wwDBGrid1->AktualisErtek(QStringLiteral("TIZEDESBEALLITASOK")).toString())
          .value_or(TizedesBeallitasok{});
  QString sorok;
  const struct {
    const char* felirat;
    int uj, regi;
  } parok[] = {{"A mennyiség tizedes száma jelenleg: ", UjTizedesek.mennyiseg, sor.mennyiseg},
               {"Az egységár tizedes száma jelenleg: ", UjTizedesek.egysegar, sor.egysegar},
               {"A részösszeg tizedes száma jelenleg: ", UjTizedesek.reszosszeg, sor.reszosszeg},
               {"A végösszeg tizedes száma jelenleg: ", UjTizedesek.vegosszeg, sor.vegosszeg}};
  // Only fewer decimals on the new invoice block the pick, since the stored amounts could then not
  // be carried over in full. With a unit price setting of 0 now and 2 on the picked invoice, 0 < 2
  // adds a line to the message; 2 now and 0 there passes.
  for (const auto& p : parok)
    if (p.uj < p.regi)
      sorok += QString::fromUtf8(p.felirat) + QString::number(p.uj) + QStringLiteral(", a kiválasztott bizonylaton: ") +
               QString::number(p.regi) + QStringLiteral(".\n");
  if (!sorok.isEmpty()) {
    Figyelmeztetes(QStringLiteral("A kiválasztott számla nem számítható be, mert a tizedesbeállítások a bizonylat "
                                  "létrehozása óta meg lettek változtatva!\n") +
                   sorok);
    return;
  }
  accept();
}

void TSzamlaTallozForm::FormClose() {
  // The base class closes first, and only then is the table behind its list dropped.
  TListaAblak::FormClose();
  TempTablaTorles(Kapcsolat(), kTemp);
}
