/*
 * Turns spreadsheet rows into partner records and writes them to the ugyfel table, either as new
 * rows or over existing rows found by their id. The mode given to the constructor decides this and
 * changes nearly every step after it. MezokElerhetosege and BeolvasasElott set the billing switch
 * and the default country, which Sorbeolvasas needs when it turns a sheet row into a staged
 * record; Tarolhato then judges that record and the preview methods describe it.
 * ImportalasVeglegesitese derives its column list from the same column mapping, so the mapping
 * must not change between reading and writing.
 */
#include "masterdata/partnerimport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"

namespace {

const char* const kCimzett = "Számlázási cím:";
const char* const kPosta = "Postázási (szállítási) cím:";
const char* const kEgyeb = "Egyéb adatok:";

// The keys must match the staging columns, because Sorbeolvasas, the two lists below and the write
// look fields up by these strings. Fields of one group have to stay together, and their order is
// also the order of the preview columns. UCSOP1 and FIZETESIMOD hold names, not ids; their widths
// 30 and 20 occur again in StagingSelect and in the write, so change them together.
QList<TImportVarazslo::Mezo> PartnerMezok(bool frissites) {
  const auto m = [](const char* kulcs, const char* felirat, const char* regNev, const char* csoport, int hossz,
                    const char* fonev, const char* megjegyzes = "") {
    return TImportVarazslo::Mezo{QString::fromLatin1(kulcs), QString::fromUtf8(felirat), QString::fromLatin1(regNev),
                                 QString::fromUtf8(megjegyzes), QString::fromUtf8(csoport), hossz, QString::fromUtf8(fonev)};
  };
  return {m("SZLANEV", frissites ? "&Név:" : "&Név*:", "OszlopSzlaNev", kCimzett, 100, "név"),
          m("SZLAORSZAG", "Ország:", "OszlopSzlaOrszag", kCimzett, 40, "országnév"),
          m("SZLAIRSZ", "Irányítószám:", "OszlopSzlaIrsz", kCimzett, 10, "irányítószám"),
          m("SZLAVAROS", "Város:", "OszlopSzlaVaros", kCimzett, 40, "városnév"),
          m("SZLACIM", "Cím:", "OszlopSzlaCim", kCimzett, 100, "cím"),
          m("POSNEV", "Név (címzett):", "OszlopPosNev", kPosta, 100, "név"),
          m("POSORSZAG", "Ország:", "OszlopPosOrszag", kPosta, 40, "országnév"),
          m("POSIRSZ", "Irányítószám:", "OszlopPosIrsz", kPosta, 10, "irányítószám"),
          m("POSVAROS", "Város:", "OszlopPosVaros", kPosta, 40, "városnév"),
          m("POSCIM", "Cím:", "OszlopPosCim", kPosta, 100, "cím"),
          m("KAPCSOLATTARTO", "Kapcsolattartó:", "OszlopKapcsolattarto", kEgyeb, 100, "név"),
          m("TELEFON", "Telefonszám:", "OszlopTelefon", kEgyeb, 50, "telefonszám"),
          m("FAX", "FAX:", "OszlopFax", kEgyeb, 50, "fax-szám"),
          m("EMAIL", "E-mail cím:", "OszlopEmail", kEgyeb, 255, "e-mail cím"),
          m("ADOSZAM", "Adószám:", "OszlopAdoszam", kEgyeb, 20, "adószám"),
          m("EUADOSZAM", "EU adószám:", "OszlopEUAdoszam", kEgyeb, 20, "EU adószám"),
          m("UCSOP1", "Csoport besorolás neve:", "OszlopCsoport1", kEgyeb, 30, "csoport megnevezés"),
          m("FIZETESIMOD", "Fizetési mód:", "OszlopFizmod", kEgyeb, 20, "fizetési mód"),
          m("KEDVEZMENY", "Kedvezmény:", "OszlopKedvezmeny", kEgyeb, 0, ""),
          m("SZAMLAZASIMOD", "Számla típus:", "OszlopSzamlazasiMod", kEgyeb, 0, "",
            "(pl. elektronikus számla, papír számla)"),
          m("MEGJEGYZESSZLA", "Számla megjegyzés:", "OszlopMegjegyzesSzla", kEgyeb, 0, "",
            "(számlán megjelenő tetszőleges megjegyzés)"),
          m("MEGJEGYZES", "Általános megjegyzés:", "OszlopMegjegyzes", kEgyeb, 0, "",
            "(általános feljegyzések a partnerrel kapcsolatosan)")};
}

// Fields written when mapped; the second list also in new mode without a column.
const QStringList& CsakLekepezve() {
  static const QStringList l{"SZLANEV", "SZLAIRSZ", "SZLAVAROS", "SZLACIM", "KAPCSOLATTARTO", "TELEFON", "FAX",
                             "EMAIL", "ADOSZAM", "EUADOSZAM", "MEGJEGYZES", "MEGJEGYZESSZLA"};
  return l;
}
const QStringList& UjModbanIs() {
  // These can have a value without a column: in new mode Sorbeolvasas gives the countries a
  // default and may copy the billing address into the postal one. If they were written only when
  // mapped, those derived values would be lost.
  static const QStringList l{"SZLAORSZAG", "POSNEV", "POSORSZAG", "POSIRSZ", "POSVAROS", "POSCIM"};
  return l;
}

// The billing type of a cell's text: 'P', 'E' or nothing.
QVariant SzamlaTipus(QString s) {
  // Í and Á are folded after upper-casing, so "Papír számla" becomes "PAPIR SZAMLA" and gives P,
  // and "e-számla" becomes "E-SZAMLA" and gives E.
  s = s.toUpper().replace(QChar(0x00CD), QLatin1Char('I')).replace(QChar(0x00C1), QLatin1Char('A'));
  // Paper is tested first, so a text naming both kinds gives P.
  if (s.contains(QLatin1String("PAPIR")) || s.contains(QLatin1String("PAPER"))) return QStringLiteral("P");
  for (const char* e : {"E-SZAMLA", "E SZAMLA", "ELEKTRONIKUS", "ELECTRONIC"})
    if (s.contains(QLatin1String(e))) return QStringLiteral("E");
  // Unrecognised text gives an invalid QVariant, which the write passes on as no value, without a
  // log line.
  return QVariant();
}

}  // namespace

TPartnerImportForm::TPartnerImportForm(QChar mod, QWidget* parent)
    : TImportVarazslo(QStringLiteral("PartnerImportForm"), QStringLiteral("Partnerimport"), mod, parent) {
  const QString cim = Frissites() ? QStringLiteral("Meglévő partnerek adatainak frissítése") : QStringLiteral("Új partnerek beemelése");
  Cim(cim);
  SugoTemakor(QStringLiteral("partner_import.htm"));
  FejlecInfo->setText(Frissites() ? QStringLiteral("(Kizárólag csak azokat az adatokat adja meg, melyeket frissíteni kíván!) ")
                                  : QStringLiteral("(A kötelezően megadandó mező *-al jelölve!) "));
  MezokLetrehozasa(PartnerMezok(Frissites()));
  OszlopAzoLabel->setText(QStringLiteral("A táblázat mely &oszlopa tartalmazza az ügyfélkódot?"));
  Oldal1Racs()->addWidget(OszlopAzoLabel, 3, 0);
  Oldal1Racs()->addWidget(OszlopAzo, 3, 1, Qt::AlignLeft);
  // The parent is read after OszlopAzo was put into the page's grid, so the note lands on the same
  // page and is owned by it.
  auto* megj = new QLabel(QStringLiteral("(A partnerek egyedi azonosítása csak kód alapján lehetséges!)"), OszlopAzo->parentWidget());
  megj->setVisible(Frissites());
  Oldal1Racs()->addWidget(megj, 4, 1, 1, 2);
}

// Has to run after the remembered columns are loaded, since it overrides them. Setting a list to
// index 0, the blank entry, unmaps the field: a remembered column "T" for the discount is dropped
// for a user without the right. An update then leaves the stored discounts alone, while new
// partners get 0.
void TPartnerImportForm::MezokElerhetosege() {
  szamlazasiMod_ = BeallitasOlvas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER")).contains(QLatin1String("MIXED-"));
  QComboBox* tipus = OszlopCombo(QStringLiteral("SZAMLAZASIMOD"));
  tipus->setEnabled(szamlazasiMod_);
  // The list's companion widgets are found by their object name prefix, so renaming them or the
  // field's settings name would leave them visible.
  for (QWidget* w : tipus->parentWidget()->findChildren<QWidget*>())
    if (w->objectName().startsWith(QLatin1String("OszlopSzamlazasiMod"))) w->setVisible(szamlazasiMod_);
  if (!szamlazasiMod_) tipus->setCurrentIndex(0);
  QComboBox* kedv = OszlopCombo(QStringLiteral("KEDVEZMENY"));
  const bool jog = JogosultsagFelhasznalora(QStringLiteral("KEDVEZMENYMODOSITAS"), Munkamenet().AktualisCegID,
                                            Munkamenet().FelhasznaloID, true);
  kedv->setEnabled(jog);
  if (!jog) kedv->setCurrentIndex(0);
}

// The condition 1=0 yields the columns without any rows. Besides the columns of ugyfel the staging
// row needs the id of the partner to update and the group and payment method as names, because
// their ids are looked up only at the write.
QString TPartnerImportForm::StagingSelect() const {
  return QStringLiteral("select u.*, 0 as ugyfelid, cast(null as varchar(30)) as ucsop1, cast(null as varchar(20)) as "
                        "fizetesimod from ugyfel u where 1=0");
}

void TPartnerImportForm::BeolvasasElott() {
  alapOrszag_ = BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország"));
}

// Returns false only in update mode, for a bad or unknown partner id. Other faulty cells are
// logged and the row goes on; whether it can be staged without a name is left to Tarolhato.
bool TPartnerImportForm::Sorbeolvasas(int r, QVariantMap& sor) {
  // Starting values for the numeric columns. The discount's 0 remains when its column is unmapped
  // or its cell is unusable, and new mode writes it even then.
  for (const char* k : {"UGYFELID", "BUILDNO", "CSOPORT1", "FIZMODKOD", "KEDVEZMENY"}) sor.insert(QString::fromLatin1(k), 0);
  db::Connection& k = Kapcsolat();
  if (Frissites()) {
    const QString cella = CellaOszlop(OszlopAzo, r);
    const std::optional<double> id = SzamCella(OszlopAzo, r);
    // The id must be a whole number, and the limit of 2e9 keeps the conversion to int below its
    // maximum of 2147483647. So 12.5 and 3000000000 are both refused before the query.
    if (!id || *id != std::floor(*id) || std::abs(*id) > 2e9) {
      Naplozas(QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen ügyfélkód!").arg(cella));
      return false;
    }
    auto q = k.select(QStringLiteral("select szlanev, buildno from ugyfel where id=?"), {int(*id)});
    if (!q || !q->next()) {
      Naplozas(QStringLiteral("Hibás cella (%1): nincs ilyen ügyfélkód a rendszerben!").arg(cella));
      return false;
    }
    sor.insert(QStringLiteral("UGYFELID"), int(*id));
    // The stored name is staged first, so a row passes Tarolhato and shows a name in the preview
    // even when the name column is not mapped. A mapped cell with text replaces it below.
    sor.insert(QStringLiteral("SZLANEV"), q->value(0));
    // The version read now guards the write: a partner changed meanwhile is not overwritten.
    sor.insert(QStringLiteral("BUILDNO"), q->value(1).toInt());
  }
  const QString nev = QStringLiteral("SZLANEV");
  if (Lekepezve(nev)) {
    const std::optional<QString> v = Szoveg(nev, r);
    const QString hianyzo = QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen megnevezés!").arg(Cella(nev, r));
    // No value leaves the record as it was: in update mode the name from the database stays, in
    // new mode there is none and Tarolhato refuses the row.
    if (!v) {
      Naplozas(hianyzo);
    } else if (v->isEmpty()) {
      // An empty text sets an explicit null, which also wipes the name loaded from the database,
      // so the row is refused in both modes.
      sor.insert(nev, QVariant());
      Naplozas(hianyzo);
    } else {
      // A name already in the table is only logged; the row is staged all the same. Update mode
      // skips the check, since the partner's own row would match.
      if (!Frissites() && RekordokSzama(k, QStringLiteral("id"), QStringLiteral("ugyfel"), QStringLiteral("szlanev=?"), {*v}) > 0)
        Naplozas(QStringLiteral("Lehetséges duplikáció (%1): már van ilyen nevű ügyfél!").arg(Cella(nev, r)));
      sor.insert(nev, Csonkit(nev, r, *v));
    }
  }
  // An unmapped field or a cell without a value leaves the key out of the record. For a mapped
  // field the write then finds an invalid QVariant under that key.
  const auto szoveg = [&](const char* mezo) {
    const QString m = QString::fromLatin1(mezo);
    if (!Lekepezve(m)) return;
    if (const std::optional<QString> v = Szoveg(m, r)) sor.insert(m, Csonkit(m, r, *v));
  };
  // Without a column the default country is filled in for new partners only, so an update does not
  // touch the stored country. With a column, a cell without a value gives the default in both
  // modes.
  const auto orszag = [&](const char* mezo) {
    const QString m = QString::fromLatin1(mezo);
    if (!Lekepezve(m)) {
      if (!Frissites()) sor.insert(m, alapOrszag_);
      return;
    }
    const std::optional<QString> v = Szoveg(m, r);
    sor.insert(m, v ? Csonkit(m, r, *v) : alapOrszag_);
  };
  orszag("SZLAORSZAG");
  for (const char* m : {"SZLAIRSZ", "SZLAVAROS", "SZLACIM", "POSNEV"}) szoveg(m);
  orszag("POSORSZAG");
  for (const char* m : {"POSIRSZ", "POSVAROS", "POSCIM", "KAPCSOLATTARTO", "TELEFON", "FAX", "EMAIL", "ADOSZAM", "EUADOSZAM"})
    szoveg(m);
  for (const char* mezo : {"UCSOP1", "FIZETESIMOD"}) {
    const QString m = QString::fromLatin1(mezo);
    if (!Lekepezve(m)) continue;
    const std::optional<QString> v = Szoveg(m, r);
    // Cut first and trimmed afterwards, the same order the write uses when it checks whether a
    // name was given. The trimming matters because the name is a lookup key: "Retail " and
    // "Retail" must find the same group.
    sor.insert(m, v ? QVariant(Csonkit(m, r, *v).trimmed()) : QVariant());
  }
  if (szamlazasiMod_ && Lekepezve(QStringLiteral("SZAMLAZASIMOD"))) {
    const std::optional<QString> v = Szoveg(QStringLiteral("SZAMLAZASIMOD"), r);
    sor.insert(QStringLiteral("SZAMLAZASIMOD"), v ? SzamlaTipus(*v) : QVariant());
  }
  const QString kedv = QStringLiteral("KEDVEZMENY");
  if (Lekepezve(kedv)) {
    // A cell formatted as a percentage is scaled first and limited afterwards: 0.1 shown as 10%
    // becomes 10, 1.5 shown as 150% becomes 150 and is stored as 100 with a log line. A plain 10
    // stays 10.
    std::optional<double> v = Szam(kedv, r);
    if (!v) {
      Naplozas(QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen kedvezményérték!").arg(Cella(kedv, r)));
    } else {
      // A cell showing 10% holds 0.1.
      if (NyersCella(kedv, r).numberFormat.contains(QLatin1Char('%'))) *v *= 100;
      if (*v > 100) {
        *v = 100;
        Naplozas(QStringLiteral("Hibás cella (%1): a kedvezmény mértéke nem haladhatja meg a 100%-ot!").arg(Cella(kedv, r)));
      }
      sor.insert(kedv, *v);
    }
  }
  for (const char* mezo : {"MEGJEGYZESSZLA", "MEGJEGYZES"}) {
    const QString m = QString::fromLatin1(mezo);
    if (!Lekepezve(m)) continue;
    // The notes have no staging width (hossz is 0), so they are read raw and do not pass through
    // Csonkit.
    if (const std::optional<QString> v = Szoveg(m, r, true)) sor.insert(m, *v);
  }
  if (!Frissites()) {
    const auto ures = [&](const char* m) { return sor.value(QString::fromLatin1(m)).toString().trimmed().isEmpty(); };
    // The postal country is left out of the test because new mode has already given it the
    // default, so it would hardly ever be blank. One filled field is enough to keep the postal
    // address as it is: with only POSVAROS given, nothing is copied. With all four blank the
    // billing country replaces the default too.
    if (ures("POSNEV") && ures("POSIRSZ") && ures("POSVAROS") && ures("POSCIM")) {
      sor.insert(QStringLiteral("POSNEV"), sor.value(QStringLiteral("SZLANEV")));
      sor.insert(QStringLiteral("POSORSZAG"), sor.value(QStringLiteral("SZLAORSZAG")));
      sor.insert(QStringLiteral("POSIRSZ"), sor.value(QStringLiteral("SZLAIRSZ")));
      sor.insert(QStringLiteral("POSVAROS"), sor.value(QStringLiteral("SZLAVAROS")));
      sor.insert(QStringLiteral("POSCIM"), sor.value(QStringLiteral("SZLACIM")));
    }
  }
  return true;
}

// A missing key and an explicit null both count as null here, which covers the two ways
// Sorbeolvasas leaves a row without a name.
bool TPartnerImportForm::Tarolhato(const QVariantMap& sor) const { return !sor.value(QStringLiteral("SZLANEV")).isNull(); }

// The name always has its column, even unmapped, so that rows can be recognised; update mode puts
// the partner id before it. The remaining columns follow the mapped fields, so the preview shows
// what was read from the sheet.
QList<RegisterGrid::Oszlop> TPartnerImportForm::ElonezetOszlopok() const {
  QList<RegisterGrid::Oszlop> o{{QStringLiteral("SZLANEV"), QStringLiteral("Név"), 28}};
  if (Frissites()) o.prepend({QStringLiteral("UGYFELID"), QStringLiteral("Ügyfélkód"), 8});
  for (const Mezo& m : Mezok()) {
    if (m.kulcs == QLatin1String("SZLANEV") || !Lekepezve(m.kulcs)) continue;
    if (m.kulcs == QLatin1String("SZAMLAZASIMOD") && !szamlazasiMod_) continue;
    QString felirat = m.felirat;
    felirat.remove(QLatin1Char(':')).remove(QLatin1Char('&'));
    // Billing and postal fields share their labels, so the postal ones get a prefix:
    // "Irányítószám:" becomes "Post. irányítószám". POSNEV is already distinct by its own label.
    if (m.kulcs.startsWith(QLatin1String("POS")) && m.kulcs != QLatin1String("POSNEV"))
      felirat = QStringLiteral("Post. ") + felirat.toLower();
    if (m.kulcs == QLatin1String("SZAMLAZASIMOD")) felirat = QStringLiteral("Számla típus");
    // Half the field width, held between 14 and 30: 100 gives 30, 40 gives 20, 10 gives 14. Fields
    // without a width get 20.
    o << RegisterGrid::Oszlop{m.kulcs, felirat, m.hossz > 0 ? std::min(30, std::max(14, m.hossz / 2)) : 20};
  }
  return o;
}

// Changes only what is displayed; the staged values stay complete, so a note cut to 255 characters
// here is still written in full. The invalid result at the end is also what the base class
// answers.
QVariant TPartnerImportForm::ElonezetErtek(const QString& mezo, const QVariant& ertek) const {
  if (mezo.compare(QLatin1String("SZAMLAZASIMOD"), Qt::CaseInsensitive) == 0) {
    const QString s = ertek.toString();
    return s == QLatin1String("P") ? QStringLiteral("Papír") : s == QLatin1String("E") ? QStringLiteral("E-számla") : QString();
  }
  if (mezo.startsWith(QLatin1String("MEGJEGYZES"), Qt::CaseInsensitive)) return ertek.toString().left(255).trimmed();
  if (mezo.compare(QLatin1String("KEDVEZMENY"), Qt::CaseInsensitive) == 0)
    return SzamFormaz(2, ertek.toDouble()) + QLatin1Char('%');
  return QVariant();
}

// The function given to Veglegesites runs inside its transaction, and returning false reports the
// write as failed. It first fixes the list of columns, then produces the values by walking that
// same list, so columns and values keep the same order. An update with only name and phone mapped
// writes just SZLANEV and TELEFON.
bool TPartnerImportForm::ImportalasVeglegesitese() {
  return Veglegesites(
      QStringLiteral("Biztos benne, hogy a táblázatban szereplő adatokat szeretné beemelni a partnernyilvántartásba?"),
      [this](QStringList& valtozott) {
        db::Connection& k = Kapcsolat();
        const bool maganszemely =
            BeallitasOlvas(QStringLiteral("Alapértelmezett magánszemély"), QStringLiteral("0")) == QLatin1String("1");
        // The columns this import writes.
        QStringList oszlopok;
        for (const QString& m : CsakLekepezve())
          if (Lekepezve(m)) oszlopok << m;
        for (const QString& m : UjModbanIs())
          if (!Frissites() || Lekepezve(m)) oszlopok << m;
        // New rows get these three columns even when unmapped, with 0 as the discount; an update
        // includes them only when mapped, otherwise it would overwrite stored values.
        const bool kedv = !Frissites() || Lekepezve(QStringLiteral("KEDVEZMENY"));
        const bool csop = !Frissites() || Lekepezve(QStringLiteral("UCSOP1"));
        const bool fizmod = !Frissites() || Lekepezve(QStringLiteral("FIZETESIMOD"));
        const bool tipus = szamlazasiMod_ && Lekepezve(QStringLiteral("SZAMLAZASIMOD"));
        if (kedv) oszlopok << QStringLiteral("KEDVEZMENY");
        if (csop) oszlopok << QStringLiteral("CSOPORT1");
        if (fizmod) oszlopok << QStringLiteral("FIZMODKOD");
        if (tipus) oszlopok << QStringLiteral("SZAMLAZASIMOD");
        // The column is needed for the "-" set below even if no tax number was mapped. The check
        // keeps it from being listed twice.
        if (!Frissites() && maganszemely && !oszlopok.contains(QLatin1String("ADOSZAM"))) oszlopok << QStringLiteral("ADOSZAM");
        // Gives one value for each entry of oszlopok. The flag ok can only go from true to false
        // here, so a failed lookup is not hidden by a later good one.
        const auto ertekek = [&](const QVariantMap& s, bool& ok) {
          QVariantList e;
          for (const QString& o : oszlopok) {
            if (o == QLatin1String("CSOPORT1")) {
              const int id = CsoportKod(s.value(QStringLiteral("UCSOP1")).toString(), QStringLiteral("P"));
              // An id that is not positive is a failure only if a name was given; a blank name is
              // allowed. The same rule with a width of 20 holds for the payment method.
              ok = ok && (id > 0 || s.value(QStringLiteral("UCSOP1")).toString().left(30).trimmed().isEmpty());
              e << id;
            } else if (o == QLatin1String("FIZMODKOD")) {
              const int id = FizmodKod(s.value(QStringLiteral("FIZETESIMOD")).toString());
              ok = ok && (id > 0 || s.value(QStringLiteral("FIZETESIMOD")).toString().left(20).trimmed().isEmpty());
              e << id;
            } else if (o == QLatin1String("KEDVEZMENY")) {
              e << s.value(o).toDouble();
            } else if (o == QLatin1String("SZAMLAZASIMOD")) {
              const QString v = s.value(o).toString();
              e << (v.isEmpty() ? QVariant() : QVariant(v));
            } else if (o == QLatin1String("ADOSZAM") && !Frissites() && maganszemely &&
                       s.value(QStringLiteral("ADOSZAM")).toString().trimmed().isEmpty() &&
                       s.value(QStringLiteral("EUADOSZAM")).toString().trimmed().isEmpty()) {
              // Set only when both tax numbers are blank; a partner with just an EU number keeps
              // its ADOSZAM as staged.
              e << QStringLiteral("-");  // a private person
            } else {
              e << s.value(o);
            }
          }
          return e;
        };
        const QList<QVariantMap>& sorok = Sorok();
        if (!Frissites()) {
          int i = 0;
          bool ok = true;
          // The rows are pulled one at a time through the callback, and its false means either
          // that the rows have run out or that a lookup failed. The result is therefore combined
          // with ok afterwards, so that a failed lookup does not pass for a normal end.
          return k.insertRows(QStringLiteral("ugyfel"), QStringList(oszlopok) << QStringLiteral("BUILDNO"),
                              [&](QVariantList& e) {
                                if (i >= sorok.size() || !ok) return false;
                                RogzitesKijelzes(i + 1);
                                // The added 0 belongs to BUILDNO, appended last to the column
                                // list; the two must stay in the same position.
                                e = ertekek(sorok.at(i++), ok) << 0;
                                return ok;
                              }) &&
                 ok;
        }
        // UGYFELID picks the row to update and SZLANEV names it in valtozott if someone else
        // changed it. Here ok starts anew for each row, as a refusal stops the write at once.
        return VerziosFrissites(QStringLiteral("ugyfel"), QStringLiteral("UGYFELID"), QStringLiteral("SZLANEV"), oszlopok,
                                [&](const QVariantMap& s, QVariantList& e) {
                                  bool ok = true;
                                  e = ertekek(s, ok);
                                  return ok;
                                },
                                valtozott);
      });
}

bool PartnerImportMegnyitas(QWidget* szulo, const QString& mod) {
  // Any text other than "M" opens the wizard for new partners.
  TPartnerImportForm f(mod == QLatin1String("M") ? QLatin1Char('M') : QLatin1Char('U'), szulo);
  return f.exec() == QDialog::Accepted;
}
