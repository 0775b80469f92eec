/*
 * Imports products from a sheet, either as new rows or as updates of existing ones, on top of the
 * shared import wizard. The user maps sheet columns to fields; BeolvasasElott then loads the
 * settings and empties the caches, and Sorbeolvasas turns each sheet row into a value map, logging
 * faulty cells. A required value left null makes Tarolhato refuse the row. ImportalasVeglegesitese
 * repeats the uniqueness and VAT checks against the current database before writing: new products
 * go from the staging table in one insert, updates go row by row with the version number read
 * earlier.
 */
#include "masterdata/termekimport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <cmath>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "platform/db/connection.h"

namespace {

// A price whose absolute value reaches this limit is refused in Sorbeolvasas.
constexpr double ArHatar = 1e11;

// The first item of each entry is the key used in the mapping, in the row map and mostly as the
// column name in SQL. TCSOP1 is the exception: it carries a group name that is turned into the
// CSOPORT1 id at writing. The name is marked mandatory just for new products.
QList<TImportVarazslo::Mezo> TermekMezok(bool frissites) {
  const auto m = [](const char* kulcs, const char* felirat, const char* regNev, int hossz, const char* fonev,
                    const char* megjegyzes = "") {
    // Initialised by position, and the order differs from the lambda's parameters: the remark and
    // an empty string come before the length.
    return TImportVarazslo::Mezo{QString::fromLatin1(kulcs), QString::fromUtf8(felirat), QString::fromLatin1(regNev),
                                 QString::fromUtf8(megjegyzes), QString(), hossz, QString::fromUtf8(fonev)};
  };
  return {m("MEGNEVEZES", frissites ? "&Megnevezés:" : "&Megnevezés*:", "OszlopMegnevezes", 100, "megnevezés"),
          m("MEE", "Mennyiségi egység:", "OszlopMee", 5, "mennyiségi egység"),
          m("NETTOAR", "Nettó egységár:", "OszlopNettoar", 0, ""),
          m("BRUTTOAR", "Bruttó egységár:", "OszlopBruttoar", 0, ""),
          m("AFAKOD", "ÁFA kulcs neve:", "OszlopAfakulcs", 0, "", "(ÁFA-törzsben lévő nevekkel pl. 27%-os ÁFA, AAM, stb.)"),
          m("TERMEKKOD", "Termékkód:", "OszlopTermekkod", 20, "termékkód", "(pl. vonalkód, egyedi azonosító, stb.)"),
          m("VTSZ", "Vtsz/Szj/Teszor:", "OszlopVTSZ", 15, "Vtsz/Szj/Teszor szám"),
          m("TCSOP1", "Csoport besorolás neve:", "OszlopCsoport1", 30, "csoport megnevezés",
            "(pl. Termékcsoport1, Termékcsoport2, stb.)"),
          m("MEGJEGYZESSZLA", "Számla megjegyzés:", "OszlopMegjegyzesSzla", 0, "", "(számlán megjelenő tetszőleges megjegyzés)"),
          m("MEGJEGYZES", "Általános megjegyzés:", "OszlopMegjegyzes", 0, "",
            "(általános feljegyzések a termékkel kapcsolatosan)")};
}

}  // namespace

TTermekImportForm::TTermekImportForm(QChar mod, QWidget* parent)
    : TImportVarazslo(QStringLiteral("TermekImportForm"), QStringLiteral("Termekimport"), mod, parent) {
  Cim(Frissites() ? QStringLiteral("Meglévő tételek adatainak frissítése") : QStringLiteral("Új tételek beemelése"));
  SugoTemakor(QStringLiteral("termek_import.htm"));
  FejlecInfo->setText(Frissites() ? QStringLiteral("(Kizárólag csak azokat az adatokat adja meg, melyeket frissíteni kíván!) ")
                                  : QStringLiteral("(A kötelezően megadandó mező *-al jelölve!) "));
  MezokLetrehozasa(TermekMezok(Frissites()));
  // The identification controls must share the page of the existing column selector to be laid out
  // with it.
  QWidget* p1 = OszlopAzo->parentWidget();
  TermekAzonCombo = new QComboBox(p1);
  TermekAzonCombo->setObjectName(QStringLiteral("TermekAzonCombo"));
  // The item order is a contract: azonositas switches on the index, and the same index is saved as
  // the user's last choice.
  TermekAzonCombo->addItems(
      {QStringLiteral("sorszám alapján"), QStringLiteral("megnevezés alapján"), QStringLiteral("termékkód alapján")});
  auto* azonCimke = new QLabel(QStringLiteral("Mi alapján történjen a termék &beazonosítása?"), p1);
  azonCimke->setBuddy(TermekAzonCombo);
  azonCimke->setVisible(Frissites());
  TermekAzonCombo->setVisible(Frissites());
  OszlopAzoLabel->setText(QStringLiteral("Az azonosításra szolgáló adat mely &oszlopban található?"));
  Oldal1Racs()->addWidget(azonCimke, 3, 0);
  Oldal1Racs()->addWidget(TermekAzonCombo, 3, 1, Qt::AlignLeft);
  Oldal1Racs()->addWidget(OszlopAzoLabel, 4, 0);
  Oldal1Racs()->addWidget(OszlopAzo, 4, 1, Qt::AlignLeft);
}

void TTermekImportForm::FormShow() {
  TImportVarazslo::FormShow();
  if (Frissites()) {
    bool ok = false;
    // A stored value that isn't a number or is outside the list falls back to 0; "7" with three
    // items selects the first one.
    const int i = RegistryOlvas(1, Szekcio(), QStringLiteral("TermekAzonCombo"), QStringLiteral("0")).toInt(&ok);
    TermekAzonCombo->setCurrentIndex(ok && i >= 0 && i < TermekAzonCombo->count() ? i : 0);
  }
}

void TTermekImportForm::Oldal1Mentes() {
  // Saved just in update mode, so importing new products, where the combo is hidden, doesn't
  // overwrite the remembered choice.
  if (Frissites()) Iras(QStringLiteral("TermekAzonCombo"), QString::number(TermekAzonCombo->currentIndex()));
}

QString TTermekImportForm::StagingSelect() const {
  // The condition 1=0 returns no rows, so this supplies just the column layout: the product table
  // plus the product id, group name and short VAT name that the import needs beside it.
  return QStringLiteral("select t.*, 0 as termekid, cast(null as varchar(30)) as tcsop1, cast(null as varchar(20)) as afa "
                        "from termek t where 1=0");
}

// The VAT key counts as a price column because a different key changes the price derived from the
// other one. Any of the three therefore brings all three into the preview and the write.
bool TTermekImportForm::arakLekepezve() const {
  return Lekepezve(QStringLiteral("NETTOAR")) || Lekepezve(QStringLiteral("BRUTTOAR")) || Lekepezve(QStringLiteral("AFAKOD"));
}

// Has to run before the rows are read, as Sorbeolvasas relies on the flags, defaults and caches
// set here.
void TTermekImportForm::BeolvasasElott() {
  // Anything but "0" turns gross pricing on, while the two duplicate bans below need exactly "1".
  bruttoHasznalat_ = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) != QLatin1String("0");
  nevTiltas_ = BeallitasOlvas(QStringLiteral("Azonos terméknév tiltás"), QStringLiteral("0")) == QLatin1String("1");
  kodTiltas_ = BeallitasOlvas(QStringLiteral("Azonos termékkód tiltás"), QStringLiteral("0")) == QLatin1String("1");
  alapMee_ = BeallitasOlvas(QStringLiteral("Alapértelmezett mee"), QStringLiteral("db")).trimmed();
  // A setting of blanks would leave new products without a unit, and Tarolhato doesn't catch an
  // empty text, just a null.
  if (alapMee_.isEmpty()) alapMee_ = QStringLiteral("db");
  alapKulcs_ = TAfakulcs();
  // The default key serves new products when the sheet has no VAT column. In update mode
  // azonositas supplies the product's own key instead.
  if (!Frissites() && !Lekepezve(QStringLiteral("AFAKOD"))) AfakulcsKeres(QStringLiteral("0"), true, alapKulcs_);
  // Without this, reading the same sheet a second time would report its own names and codes as
  // duplicates.
  nevek_.clear();
  kodok_.clear();
  afakulcsok_.clear();
}

// Finds the one product an update row refers to and seeds the row map with its stored values, so
// that unmapped fields still pass Tarolhato and can serve the price calculation. Returns false
// after logging when the identifier is missing, invalid, unknown or ambiguous.
bool TTermekImportForm::azonositas(int r, QVariantMap& sor, TAfakulcs& kulcs) {
  const QString cella = CellaOszlop(OszlopAzo, r);
  const QString hianyzo = QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen termék azonosító mező!").arg(cella);
  const QString ertek = SzovegCella(OszlopAzo, r).value_or(QString());
  if (ertek.isEmpty()) {
    Naplozas(hianyzo);
    return false;
  }
  const QString oszlopok = QStringLiteral("select id, megnevezes, mee, nettoar, bruttoar, afakod, buildno from termek where ");
  std::optional<QSqlQuery> q;
  switch (TermekAzonCombo->currentIndex()) {
    case 0: {
      const std::optional<double> id = SzamCella(OszlopAzo, r);
      // Refuses fractions such as 12.5, which the cast would cut to another product's id, and
      // keeps the value within the range of int.
      if (!id || *id != std::floor(*id) || std::abs(*id) > 2e9) {
        Naplozas(hianyzo);
        return false;
      }
      q = Kapcsolat().select(oszlopok + QStringLiteral("id=?"), {int(*id)});
      break;
    }
    case 1: q = Kapcsolat().select(oszlopok + QStringLiteral("megnevezes=?"), {ertek}); break;
    default: q = Kapcsolat().select(oszlopok + QStringLiteral("termekkod=?"), {ertek}); break;
  }
  if (!q) {
    Naplozas(hianyzo);
    return false;
  }
  if (!q->next()) {
    Naplozas(QStringLiteral("Hibás cella (%1): azonosító alapján nem található termék!").arg(cella));
    return false;
  }
  // Copied out before the next step, because moving the query on to test for a second match leaves
  // the first row.
  QVariantList v;
  for (int i = 0; i < 7; ++i) v << q->value(i);
  if (q->next()) {
    Naplozas(QStringLiteral("Hibás cella (%1): rossz (több termékre mutató) azonosító!").arg(cella));
    return false;
  }
  sor.insert(QStringLiteral("TERMEKID"), v.at(0).toInt());
  sor.insert(QStringLiteral("MEGNEVEZES"), v.at(1));
  sor.insert(QStringLiteral("MEE"), v.at(2));
  // The conversions turn a null price into 0, which Tarolhato accepts; a null name or unit stays
  // null and blocks the row unless the sheet supplies one.
  sor.insert(QStringLiteral("NETTOAR"), v.at(3).toDouble());
  sor.insert(QStringLiteral("BRUTTOAR"), v.at(4).toDouble());
  sor.insert(QStringLiteral("AFAKOD"), v.at(5).toInt());
  // The version read now guards the write: a product changed meanwhile is not overwritten.
  sor.insert(QStringLiteral("BUILDNO"), v.at(6).toInt());
  AfakulcsKeres(v.at(5).toString(), true, kulcs);
  return true;
}

// Returns false just when an update row's product can't be identified. Other faults are logged and
// the method still returns true; whether the row can be stored is then decided by the nulls left
// in the map.
bool TTermekImportForm::Sorbeolvasas(int r, QVariantMap& sor) {
  // The zeros let a new product without a mapped price pass Tarolhato. A TERMEKID of 0 also makes
  // the "id<>?" checks below compare against the existing products without excluding a real one.
  for (const char* k : {"TERMEKID", "NETTOAR", "BRUTTOAR", "BUILDNO", "CSOPORT1"}) sor.insert(QString::fromLatin1(k), 0);
  TAfakulcs kulcs = alapKulcs_;
  if (!Frissites()) {
    sor.insert(QStringLiteral("MEE"), alapMee_);
    sor.insert(QStringLiteral("AFAKOD"), kulcs.ID);
  } else if (!azonositas(r, sor, kulcs)) {
    return false;
  }
  db::Connection& k = Kapcsolat();
  const int termekId = sor.value(QStringLiteral("TERMEKID")).toInt();
  const QString nev = QStringLiteral("MEGNEVEZES");
  if (Lekepezve(nev)) {
    const QString hianyzo = QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen megnevezés!").arg(Cella(nev, r));
    // An unreadable cell leaves the name as it was: absent for a new product, the stored name in
    // an update. An empty cell sets it to null and so blocks the row in both modes.
    if (const std::optional<QString> v = Szoveg(nev, r); !v) {
      Naplozas(hianyzo);
    } else if (v->isEmpty()) {
      sor.insert(nev, QVariant());
      Naplozas(hianyzo);
    } else {
      const QString s = Csonkit(nev, r, *v);
      sor.insert(nev, s);
      // Compares without regard to case, first with rows accepted earlier in this reading, then
      // with the database. The product's own id is excluded, so an update may repeat its current
      // name.
      if (nevTiltas_ && (nevek_.contains(s.toUpper()) ||
                         RekordokSzama(k, QStringLiteral("id"), QStringLiteral("termek"),
                                       QStringLiteral("upper(megnevezes)=upper(?) and id<>?"), {s, termekId}) > 0)) {
        Naplozas(QStringLiteral("Hibás cella (%1): már létező megnevezés!").arg(Cella(nev, r)));
        sor.insert(nev, QVariant());
      }
    }
  }
  const QString mee = QStringLiteral("MEE");
  if (Lekepezve(mee)) {
    const std::optional<QString> v = Szoveg(mee, r);
    sor.insert(mee, v && !v->isEmpty() ? QVariant(Csonkit(mee, r, *v)) : QVariant());
    if (sor.value(mee).toString().isEmpty())
      Naplozas(QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen mennyiségi egység!").arg(Cella(mee, r)));
  }
  const int d = Munkamenet().EgysegarTizedes;
  for (const auto& [mezo, szo] : {std::pair{"NETTOAR", "nettó"}, std::pair{"BRUTTOAR", "bruttó"}}) {
    const QString m = QString::fromLatin1(mezo);
    if (!Lekepezve(m)) continue;
    // An unreadable price is logged but doesn't block the row: the value already in the map stays,
    // 0 for a new product or the stored price in an update.
    if (const std::optional<double> v = Szam(m, r))
      sor.insert(m, Kerekites(d, *v));
    else
      Naplozas(QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen %2 egységár!").arg(Cella(m, r), QString::fromUtf8(szo)));
  }
  const QString afa = QStringLiteral("AFAKOD");
  if (Lekepezve(afa)) {
    const std::optional<QString> v = Szoveg(afa, r);
    // Reset first, so that an unreadable or unknown VAT text ends with no key instead of silently
    // keeping the default or the product's current one.
    kulcs = TAfakulcs();
    if (v) {
      // One look-up per distinct text of a reading: most sheets name a few keys many times.
      auto it = afakulcsok_.constFind(*v);
      if (it == afakulcsok_.cend()) {
        AfakulcsKeres(*v, false, kulcs);
        // Stored whatever the look-up gave, so a misspelt name repeated on many rows costs one
        // query too.
        afakulcsok_.insert(*v, kulcs);
      } else {
        kulcs = *it;
      }
    }
    sor.insert(afa, kulcs.ID);
  }
  if (sor.value(afa).toInt() == 0) {
    Naplozas(QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen ÁFA kulcs megnevezés!").arg(Cella(afa, r).trimmed()));
    sor.insert(afa, QVariant());
  } else {
    const bool netto = Lekepezve(QStringLiteral("NETTOAR")), brutto = Lekepezve(QStringLiteral("BRUTTOAR"));
    // Chooses which price is the source. A single mapped price wins; with both or neither mapped,
    // the setting decides. The other price is always recalculated, so with both mapped and net
    // pricing set, the sheet's gross value is replaced: net 1000 at 27% gives gross 1270.
    bool nettobol = !bruttoHasznalat_;
    if (netto && !brutto) nettobol = true;
    if (brutto && !netto) nettobol = false;
    double n = sor.value(QStringLiteral("NETTOAR")).toDouble(), b = sor.value(QStringLiteral("BRUTTOAR")).toDouble();
    if (nettobol)
      b = Kerekites(d, n + AfaOsszegNettobol(d, n, kulcs.Kulcs));
    else
      n = NettoBruttobol(d, b, kulcs.Kulcs);
    if (std::abs(n) >= ArHatar || std::abs(b) >= ArHatar) {
      // Both are zeroed, since one is derived from the other. Being 0 and not null, they don't
      // make Tarolhato refuse the row.
      n = b = 0;
      Naplozas(QStringLiteral("Hibás sor (%1): túl nagy egységár!").arg(r));
    }
    sor.insert(QStringLiteral("NETTOAR"), n);
    sor.insert(QStringLiteral("BRUTTOAR"), b);
    sor.insert(QStringLiteral("AFA"), kulcs.RovidNev);
  }
  const QString kod = QStringLiteral("TERMEKKOD");
  if (Lekepezve(kod)) {
    if (const std::optional<QString> v = Szoveg(kod, r)) {
      const QString s = Csonkit(kod, r, *v);
      sor.insert(kod, s);
      if (kodTiltas_ && !s.trimmed().isEmpty() &&
          (kodok_.contains(s.toUpper()) ||
           RekordokSzama(k, QStringLiteral("id"), QStringLiteral("termek"), QStringLiteral("upper(termekkod)=upper(?) and id<>?"),
                         {s, termekId}) > 0)) {
        Naplozas(QStringLiteral("Hibás cella (%1): már létező termékkód!").arg(Cella(kod, r)));
        // Clears the name, not the code: a product code is optional and Tarolhato doesn't look at
        // it, so a null name is what keeps this row from being stored.
        sor.insert(nev, QVariant());
      }
    }
  }
  if (Lekepezve(QStringLiteral("VTSZ")))
    if (const std::optional<QString> v = Szoveg(QStringLiteral("VTSZ"), r)) sor.insert(QStringLiteral("VTSZ"), Csonkit(QStringLiteral("VTSZ"), r, *v));
  for (const char* mezo : {"MEGJEGYZESSZLA", "MEGJEGYZES"}) {
    const QString m = QString::fromLatin1(mezo);
    if (!Lekepezve(m)) continue;
    if (const std::optional<QString> v = Szoveg(m, r, true)) sor.insert(m, *v);
  }
  const QString csop = QStringLiteral("TCSOP1");
  if (Lekepezve(csop)) {
    const std::optional<QString> v = Szoveg(csop, r);
    // Just the trimmed name is kept at this stage; the group id is looked up when the import is
    // written.
    sor.insert(csop, v ? QVariant(Csonkit(csop, r, *v).trimmed()) : QVariant());
  }
  // Reserves the name and code just for rows that can be stored. If row 3 fails on its VAT key,
  // row 5 with the same name is still accepted.
  if (Tarolhato(sor)) {
    nevek_.insert(sor.value(nev).toString().toUpper());
    const QString s = sor.value(kod).toString();
    if (!s.trimmed().isEmpty()) kodok_.insert(s.toUpper());
  }
  return true;
}

// A key missing from the map reads as null as well, so a required field that was never set also
// fails. Zero prices pass.
bool TTermekImportForm::Tarolhato(const QVariantMap& sor) const {
  for (const char* m : {"MEGNEVEZES", "MEE", "NETTOAR", "BRUTTOAR", "AFAKOD"})
    if (sor.value(QString::fromLatin1(m)).isNull()) return false;
  return true;
}

QList<RegisterGrid::Oszlop> TTermekImportForm::ElonezetOszlopok() const {
  QList<RegisterGrid::Oszlop> o;
  if (Frissites()) o << RegisterGrid::Oszlop{QStringLiteral("TERMEKID"), QStringLiteral("Sorszám"), 8};
  o << RegisterGrid::Oszlop{QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 34};
  if (Lekepezve(QStringLiteral("MEE")) || !Frissites()) o << RegisterGrid::Oszlop{QStringLiteral("MEE"), QStringLiteral("Mee."), 6};
  // The three appear together because a change to one can alter the prices. AFA shows the short
  // name of the key in place of the id held in AFAKOD.
  if (arakLekepezve() || !Frissites())
    o << RegisterGrid::Oszlop{QStringLiteral("AFA"), QStringLiteral("ÁFA"), 8}
      << RegisterGrid::Oszlop{QStringLiteral("NETTOAR"), QStringLiteral("Nettó egységár"), 14}
      << RegisterGrid::Oszlop{QStringLiteral("BRUTTOAR"), QStringLiteral("Bruttó egységár"), 14};
  const auto ha = [&](const char* m, const char* felirat, int szelesseg) {
    if (Lekepezve(QString::fromLatin1(m)))
      o << RegisterGrid::Oszlop{QString::fromLatin1(m), QString::fromUtf8(felirat), szelesseg};
  };
  ha("TERMEKKOD", "Termékkód", 14);
  ha("VTSZ", "Vtsz/Szj/Teszor", 12);
  ha("TCSOP1", "Csoport", 16);
  ha("MEGJEGYZESSZLA", "Számla megjegyzés", 24);
  ha("MEGJEGYZES", "Általános megjegyzés", 24);
  return o;
}

QVariant TTermekImportForm::ElonezetErtek(const QString& mezo, const QVariant& ertek) const {
  // The prefix covers both note fields; long notes are shortened for display here, while the row
  // map keeps the full text.
  if (mezo.startsWith(QLatin1String("MEGJEGYZES"), Qt::CaseInsensitive)) return ertek.toString().left(255).trimmed();
  if (mezo.compare(QLatin1String("NETTOAR"), Qt::CaseInsensitive) == 0 ||
      mezo.compare(QLatin1String("BRUTTOAR"), Qt::CaseInsensitive) == 0)
    return SzamFormaz(Munkamenet().EgysegarTizedes, ertek.toDouble()) + QStringLiteral(" Ft");
  return QVariant();
}

bool TTermekImportForm::ImportalasVeglegesitese() {
  return Veglegesites(
      QStringLiteral("Biztos benne, hogy a táblázatban szereplő adatokat szeretné beemelni a szolgáltatás- és cikktörzsbe?"),
      [this](QStringList& valtozott) {
        db::Connection& k = Kapcsolat();
        const bool uj = !Frissites();
        // Built once and used by both ways of writing. In an update just the mapped fields are
        // listed, so others keep their database values; new products also list the required
        // columns, filled from defaults.
        QStringList oszlopok;
        const auto ha = [&](const char* m, bool feltetel) {
          if (feltetel) oszlopok << QString::fromLatin1(m);
        };
        ha("MEGNEVEZES", Lekepezve(QStringLiteral("MEGNEVEZES")) || uj);
        ha("TERMEKKOD", Lekepezve(QStringLiteral("TERMEKKOD")));
        ha("MEE", Lekepezve(QStringLiteral("MEE")) || uj);
        for (const char* m : {"VTSZ", "MEGJEGYZESSZLA", "MEGJEGYZES"}) ha(m, Lekepezve(QString::fromLatin1(m)));
        const bool arak = arakLekepezve() || uj;
        for (const char* m : {"NETTOAR", "BRUTTOAR", "AFAKOD"}) ha(m, arak);
        ha("CSOPORT1", Lekepezve(QStringLiteral("TCSOP1")) || uj);
        // Loaded once to spare a query per row. If the query fails, the set stays empty and each
        // update row that writes prices is refused.
        QSet<int> afakulcsok;
        if (auto q = k.select(QStringLiteral("select id from afakulcs")))
          while (q->next()) afakulcsok.insert(q->value(0).toInt());
        // The checks of the reading once more: another user may have changed the products since.
        const auto ertekek = [&](const QVariantMap& s, QVariantList& e) {
          const int id = s.value(QStringLiteral("TERMEKID")).toInt();
          // Stricter than the check at reading: a count other than 0 refuses the row here, where
          // the reading asks for more than 0.
          if (nevTiltas_ && oszlopok.contains(QLatin1String("MEGNEVEZES")) &&
              RekordokSzama(k, QStringLiteral("id"), QStringLiteral("termek"), QStringLiteral("upper(megnevezes)=upper(?) and id<>?"),
                            {s.value(QStringLiteral("MEGNEVEZES")), id}) != 0) {
            Figyelmeztetes(QStringLiteral("Már létező megnevezés!"));
            return false;
          }
          const QString kod = s.value(QStringLiteral("TERMEKKOD")).toString();
          if (kodTiltas_ && oszlopok.contains(QLatin1String("TERMEKKOD")) && !kod.trimmed().isEmpty() &&
              RekordokSzama(k, QStringLiteral("id"), QStringLiteral("termek"), QStringLiteral("upper(termekkod)=upper(?) and id<>?"),
                            {kod, id}) != 0) {
            Figyelmeztetes(QStringLiteral("Már létező termékkód!"));
            return false;
          }
          if (arak && !afakulcsok.contains(s.value(QStringLiteral("AFAKOD")).toInt())) {
            Figyelmeztetes(QStringLiteral("Az ÁFA kulcs nem található meg az ÁFA törzsben!"));
            return false;
          }
          e.clear();
          // The values must follow the order of oszlopok, since the update pairs them with the
          // columns by position.
          for (const QString& o : oszlopok) {
            if (o == QLatin1String("CSOPORT1")) {
              const QString csoport = s.value(QStringLiteral("TCSOP1")).toString();
              const int cs = CsoportKod(csoport, QStringLiteral("T"));
              // An id of 0 is fine for a blank name, meaning no group, but a failure when a name
              // was given.
              if (cs == 0 && !csoport.left(30).trimmed().isEmpty()) return false;
              e << cs;
            } else {
              e << s.value(o);
            }
          }
          return true;
        };
        if (uj) return UjTermekekIrasa(oszlopok);
        return VerziosFrissites(QStringLiteral("termek"), QStringLiteral("TERMEKID"), QStringLiteral("MEGNEVEZES"), oszlopok,
                                ertekek, valtozott);
      });
}

// New products are written from the staging table in one statement, after the checks of the
// reading were made once more over the whole table (another user may have added a name, a code
// or removed a VAT key since) and the group names were turned into ids.
bool TTermekImportForm::UjTermekekIrasa(const QStringList& oszlopok) {
  db::Connection& k = Kapcsolat();
  const QString t = StagingTabla();
  RogzitesKijelzes(int(Sorok().size()));
  bool ok = true;
  // A failed query also answers true, so the callers stop the import; they test ok to show the
  // duplicate or VAT message just for a real hit.
  const auto van = [&](const QString& sql) {
    const QVariant v = k.scalar(sql, &ok);
    return !ok || v.toInt() > 0;
  };
  if (van(QStringLiteral("select count(*) from ") + t + QStringLiteral(" where afakod not in (select id from afakulcs)"))) {
    if (ok) Figyelmeztetes(QStringLiteral("Az ÁFA kulcs nem található meg az ÁFA törzsben!"));
    return false;
  }
  // Answers true when the import must stop. The first query looks for a clash with existing
  // products, the second for repeats inside the staging table. The condition is either empty or
  // ends in "and", which is why the second query closes it with 1=1.
  const auto tiltas = [&](const QString& mezo, const QString& uzenet, const QString& feltetel) {
    if (van(QStringLiteral("select count(*) from ") + t + QStringLiteral(" s where ") + feltetel +
            QStringLiteral("exists (select 1 from termek x where upper(x.%1)=upper(s.%1))").arg(mezo)) ||
        van(QStringLiteral("select count(*) from (select upper(%1) n from ").arg(mezo) + t + QStringLiteral(" s where ") +
            feltetel + QStringLiteral("1=1 group by upper(%1) having count(*)>1) d").arg(mezo))) {
      if (ok) Figyelmeztetes(uzenet);
      return true;
    }
    return false;
  };
  if (nevTiltas_ && tiltas(QStringLiteral("megnevezes"), QStringLiteral("Már létező megnevezés!"), QString())) return false;
  // Null and blank codes are left out, otherwise two products without a code would count as
  // duplicates of each other.
  if (kodTiltas_ && Lekepezve(QStringLiteral("TERMEKKOD")) &&
      tiltas(QStringLiteral("termekkod"), QStringLiteral("Már létező termékkód!"),
             QStringLiteral("s.termekkod is not null and length(trim(s.termekkod))>0 and ")))
    return false;
  // Collecting distinct names first means one look-up and one update per group, however many
  // products belong to it.
  QSet<QString> csoportok;
  for (const QVariantMap& s : Sorok()) csoportok.insert(s.value(QStringLiteral("TCSOP1")).toString());
  for (const QString& nev : csoportok) {
    // Rows without a group name keep the CSOPORT1 value of 0 set at reading.
    if (nev.left(30).trimmed().isEmpty()) continue;
    const int id = CsoportKod(nev, QStringLiteral("T"));
    if (id == 0 || !k.exec(QStringLiteral("update ") + t + QStringLiteral(" set csoport1=? where tcsop1=?"), {id, nev})) return false;
  }
  // The same list names the target and the source columns, so the two sides can't drift apart. New
  // products start at build number 0, the value a later update reads and checks.
  const QString lista = oszlopok.join(QLatin1Char(','));
  return k.exec(QStringLiteral("insert into termek (") + lista + QStringLiteral(",buildno) select ") + lista +
                QStringLiteral(",0 from ") + t + QStringLiteral(" order by id"));
}

bool TermekImportMegnyitas(QWidget* szulo, const QString& mod) {
  // Any mode other than "M" opens the import of new products.
  TTermekImportForm f(mod == QLatin1String("M") ? QLatin1Char('M') : QLatin1Char('U'), szulo);
  return f.exec() == QDialog::Accepted;
}
