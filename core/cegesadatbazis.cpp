/*
 * Brings a company database up to the level the running program needs: missing tables are created
 * from scripts, missing columns are added, older data is converted and default rows are loaded.
 * CegesAdatbazisEllenorzes wraps a single Ellenorzes object whose Futtat runs the steps in a fixed
 * order over one connection. The steps share a continue flag that, once cleared, turns the
 * remaining ones into no-ops and becomes the result. The stored build number, read at the start,
 * selects the one-off conversions. It is rewritten last, so a run that stops early meets the same
 * conversions again next time.
 */
#include "core/cegesadatbazis.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QPair>

#include "brenvik_version.h"
#include "core/adatbazis.h"
#include "core/afaesetkod.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/scriptunit.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"

namespace {
// The hook is a function-local static, so it is constructed at first use and can be registered
// even while other static objects are still being initialised.
std::function<void()>& frissitesKereso() {
  static std::function<void()> f;
  return f;
}
}  // namespace

// A later call replaces the earlier hook, and an empty function switches it off, because Futtat
// tests the hook before calling it.
void FrissitesKeresoBeallitas(std::function<void()> kereso) { frissitesKereso() = std::move(kereso); }

namespace {

// The session's version text wins, and the compiled-in version serves only when the session has
// none. The result is compared with the build stored in the database, so both must be counted on
// the same scale.
int ProgramBuild() {
  const QString verzio = Munkamenet().ProgramVerzio;
  return BuildSzam(verzio.isEmpty() ? QStringLiteral(BRENVIK_VERSION) : verzio);
}

const QString kCR = QStringLiteral("\r");
// Two line ends in a row leave an empty line between the paragraphs of the e-mail texts below.
const QString kBekezdes = QStringLiteral("\r\n\r\n");

// Lives for one check and keeps only a reference to the connection, which must outlive it. The
// methods rely on each other's results through folytat_ and tarolt_, so their order in Futtat
// matters.
class Ellenorzes {
 public:
  Ellenorzes(db::Connection& k, Folyamatjelzo* cimke, bool feltoltes) : k_(k), cimke_(cimke), feltoltes_(feltoltes) {}

  bool Futtat();

 private:
  db::Connection& k_;
  Folyamatjelzo* cimke_;
  // Allows default rows to be loaded into empty tables such as AFAKULCS, FIZMOD and IRSZ. When
  // false, those tables are still created and altered but stay unfilled.
  bool feltoltes_;
  // Goes from true to false at the first serious error and is not set back: the assignments from
  // TablaLetrehozas are reached only while it is still true.
  bool folytat_ = true;
  // True when the stored build is older than the program's; only then is the build number
  // rewritten at the end.
  bool frissites_ = false;
  // Build number read from BEALLITASOK; -1 until Futtat has read it, so the build tests below mean
  // nothing before that.
  int tarolt_ = -1;

  void Cimke(const QString& s) { Folyamatszoveg(cimke_, s); }
  QStringList Szkript(const QString& nev) const { return ScriptForm().Szkript(nev); }
  bool Letezik(const QString& t) { return TablaLetezik(k_, t); }
  bool Mezo(const QString& t, const QString& m) { return MezoLetezik(k_, t, m); }
  // A failed count gives false, not true, so an unreadable table is not mistaken for an empty one
  // and does not receive default rows.
  bool Ures(const QString& t) {
    bool ok = false;
    return RekordokSzama(k_, QStringLiteral("ID"), t, QString(), &ok) == 0 && ok;
  }
  // The stored build lies in [tol, ig] for an existing database.
  bool BuildKozott(int tol, int ig) const { return tarolt_ >= tol && tarolt_ <= ig; }
  // Also true for 0 and negative values, which BuildKozott(1, n) leaves out. With a stored build
  // of 90, BuildAlatt(113) and BuildKozott(1, 91) hold, while BuildAlatt(66) does not.
  bool BuildAlatt(int n) const { return tarolt_ < n; }

  // Create T: runs T's script when the table is missing; the result becomes the continue flag.
  // True when the table existed.
  bool Letrehoz(const QString& tabla, const QString& szkript) {
    // False covers three cases: the check had already stopped, the table has just been created, or
    // creating it failed. Callers therefore skip their column upgrades on false and look at
    // folytat_ to see whether to go on.
    if (!folytat_) return false;
    if (Letezik(tabla)) return true;
    folytat_ = TablaLetrehozas(k_, tabla, Szkript(szkript));
    return false;
  }
  // Add column: when the column is missing, the statement runs; an error warns and stops.
  void MezoHozzaadas(const QString& tabla, const QString& mezo, const QString& sql, const QString& uzenet) {
    // Testing for the column instead of the build number makes the step repeatable: a second run
    // finds the column and does nothing.
    if (!folytat_ || Mezo(tabla, mezo)) return;
    Cimke(tabla + QStringLiteral(" tábla frissítése"));
    if (!k_.exec(sql)) Hiba(uzenet);
  }
  // The only place where a failed step both tells the user and ends the check. Steps whose failure
  // may be tolerated do not call it.
  void Hiba(const QString& uzenet) {
    Figyelmeztetes(uzenet);
    folytat_ = false;
  }
  // Statements in one transaction; false (rolled back) at the first error.
  bool Tranzakcio(const QStringList& utasitasok) { return k_.execBatch(utasitasok); }
  // Leaves folytat_ alone and only reports the result. The VAT rate and payment method loads stop
  // the check on false, while the template loads ignore it.
  bool SzkriptTranzakcioban(const QString& nev) { return SQLSzkriptFuttatas(k_, Szkript(nev), true); }

  void Szamla();
  void Termek();
  void Ugyfel();
  void Afakulcs();
  void Fizmod();
  void Szamlatomb();
  void EmailSablon();
  void MegjegySablon();
  void EmailSablonPotlas(const QString& nev, const QString& szoveg, const QString& beallitas);
};

void Ellenorzes::Szamla() {
  // The upgrades inside apply only to a table that was already there; one just made by the script
  // skips them.
  if (Letrehoz(QStringLiteral("SZAMLA"), QStringLiteral("CreateTableSzamla"))) {
    if (folytat_ && Mezo(QStringLiteral("SZAMLA"), QStringLiteral("FORDITOTTAFAS"))) {
      Cimke(QStringLiteral("SZAMLA tábla frissítése"));
      if (!k_.exec(QStringLiteral("ALTER TABLE SZAMLA DROP COLUMN FORDITOTTAFAS")))
        Hiba(QStringLiteral("A SZAMLA tábla frissítése (FORDITOTTAFAS mező eltávolítása) nem sikerült!"));
    }
    MezoHozzaadas(QStringLiteral("SZAMLA"), QStringLiteral("TIPUSINFO"),
                  QStringLiteral("ALTER TABLE SZAMLA ADD TIPUSINFO char(1) NOT NULL CONSTRAINT DF_SZAMLA_TIPUSINFO DEFAULT 'G'"),
                  QStringLiteral("A SZAMLA tábla frissítése (TIPUSINFO mező hozzáadása) nem sikerült!"));
    MezoHozzaadas(QStringLiteral("SZAMLA"), QStringLiteral("FIZETVEPECSET"),
                  QStringLiteral("ALTER TABLE SZAMLA ADD FIZETVEPECSET char(1) NULL"),
                  QStringLiteral("A SZAMLA tábla frissítése (FIZETVEPECSET mező hozzáadása) nem sikerült!"));
    if (folytat_ && !Mezo(QStringLiteral("SZAMLA"), QStringLiteral("FELHASZNALONEV"))) {
      // The owner of an invoice was a user id; it becomes the login name (the administrator's
      // invoices keep an empty owner).
      Cimke(QStringLiteral("SZAMLA tábla frissítése"));
      // Looked up before the batch is built, because without the old id column there is nothing to
      // convert and only the new column is added.
      const bool regiMezo = Mezo(QStringLiteral("SZAMLA"), QStringLiteral("FELHASZNALOID"));
      QStringList utasitasok{QStringLiteral("ALTER TABLE SZAMLA ADD FELHASZNALONEV varchar(30) NULL")};
      bool ok = true;
      if (regiMezo) {
        // User names are read over the system connection, not the company's. If this query fails,
        // ok becomes false and the batch below is not started, so the id column is kept.
        auto q = DataModule1().RendszerConnection.select(
            QStringLiteral("select id,loginname from felhasznalok where id<>1 order by id"));
        ok = q.has_value();
        // Adds one UPDATE per user: id 7 with login name anna gives FELHASZNALONEV='anna' where
        // felhasznaloid=7. These must stand after the ADD and before the DROP, since they write
        // the new column and filter on the old one.
        while (ok && q->next())
          utasitasok << QStringLiteral("UPDATE SZAMLA SET FELHASZNALONEV='") + SQLSzoveg(q->value(1).toString()) +
                            QStringLiteral("' where felhasznaloid=") + QString::number(q->value(0).toInt());
        // Dropping the column drops its default with it on both engines.
        utasitasok << QStringLiteral("ALTER TABLE SZAMLA DROP COLUMN FELHASZNALOID");
      }
      if (!ok || !Tranzakcio(utasitasok))
        Hiba(QStringLiteral("A SZAMLA tábla frissítése (FELHASZNALONEV mező hozzáadása) nem sikerült!"));
    }
    MezoHozzaadas(QStringLiteral("SZAMLA"), QStringLiteral("NAVSTATUS"), QStringLiteral("ALTER TABLE SZAMLA ADD NAVSTATUS int NULL"),
                  QStringLiteral("A SZAMLA tábla frissítése (NAVSTATUS mező hozzáadása) nem sikerült!"));
    // Only ESZAMLAFILE is tested, yet two columns are added. The shared transaction keeps that
    // test valid: if ESZAMLAFILE could be stored alone, the next run would find it and KIKULDVE
    // would not be added.
    if (folytat_ && !Mezo(QStringLiteral("SZAMLA"), QStringLiteral("ESZAMLAFILE"))) {
      Cimke(QStringLiteral("SZAMLA tábla frissítése"));
      if (!Tranzakcio({QStringLiteral("ALTER TABLE SZAMLA ADD ESZAMLAFILE varchar(128) NULL"),
                       QStringLiteral("ALTER TABLE SZAMLA ADD KIKULDVE char(1) NULL")}))
        Hiba(QStringLiteral("A SZAMLA tábla frissítése (ESZAMLAFILE mező hozzáadása) nem sikerült!"));
    }
  }
  if (Letrehoz(QStringLiteral("SZAMLATETEL"), QStringLiteral("CreateTableSzamlaTetel")))
    MezoHozzaadas(QStringLiteral("SZAMLATETEL"), QStringLiteral("NAVCASEID"),
                  QStringLiteral("ALTER TABLE SZAMLATETEL ADD NAVCASEID int NULL"),
                  QStringLiteral("A SZAMLATETEL tábla frissítése (NAVCASEID mező hozzáadása) nem sikerült!"));
}

void Ellenorzes::Termek() {
  if (!Letrehoz(QStringLiteral("TERMEK"), QStringLiteral("CreateTableTermek"))) return;
  if (folytat_ && !Mezo(QStringLiteral("TERMEK"), QStringLiteral("MEGJEGYZESSZLA"))) {
    Cimke(QStringLiteral("TERMEK tábla frissítése"));
    // The remarks are moved only in the run that adds the column, because later runs find it
    // present. The copy must precede the clearing of MEGJEGYZES, and one transaction holds both,
    // so an error between them cannot lose the text.
    if (!k_.exec(QStringLiteral("ALTER TABLE TERMEK ADD MEGJEGYZESSZLA text NULL"))) {
      Hiba(QStringLiteral("Az TERMEK tábla frissítése (MEGJEGYZESSZLA mező hozzáadása) nem sikerült!"));
    } else if (BeallitasOlvasKapcsolaton(k_, QStringLiteral("Termék megjegyzés felajánlása"), QStringLiteral("0")) ==
               QLatin1String("1")) {
      // The remark offered on invoices moves into its own column (an error leaves it silently).
      Tranzakcio({QStringLiteral("UPDATE TERMEK SET BUILDNO=BUILDNO+1, MEGJEGYZESSZLA=MEGJEGYZES "),
                  QStringLiteral("UPDATE TERMEK SET BUILDNO=BUILDNO+1, MEGJEGYZES=NULL ")});
    }
  }
  MezoHozzaadas(QStringLiteral("TERMEK"), QStringLiteral("NINCSKEDVEZMENY"),
                QStringLiteral("ALTER TABLE TERMEK ADD NINCSKEDVEZMENY char(1) NULL"),
                QStringLiteral("A TERMEK tábla frissítése (NINCSKEDVEZMENY mező hozzáadása) nem sikerült!"));
}

void Ellenorzes::Ugyfel() {
  if (!Letrehoz(QStringLiteral("UGYFEL"), QStringLiteral("CreateTableUgyfel"))) return;
  MezoHozzaadas(QStringLiteral("UGYFEL"), QStringLiteral("MEGJEGYZESSZLA"),
                QStringLiteral("ALTER TABLE UGYFEL ADD MEGJEGYZESSZLA text NULL"),
                QStringLiteral("Az UGYFEL tábla frissítése (MEGJEGYZESSZLA mező hozzáadása) nem sikerült!"));
  // Widens the column only when its length is exactly 100. After the change the length is 255, so
  // the step does not repeat.
  if (folytat_ && MezoHossz(k_, QStringLiteral("UGYFEL"), QStringLiteral("EMAIL")) == 100) {
    Cimke(QStringLiteral("UGYFEL tábla frissítése"));
    if (!k_.alterColumn(QStringLiteral("UGYFEL"), QStringLiteral("EMAIL"), QStringLiteral("varchar(255) NULL")))
      Hiba(QStringLiteral("A UGYFEL tábla frissítése (EMAIL mező hosszának változtatása) nem sikerült!"));
  }
  MezoHozzaadas(QStringLiteral("UGYFEL"), QStringLiteral("SZAMLAZASIMOD"),
                QStringLiteral("ALTER TABLE UGYFEL ADD SZAMLAZASIMOD char(1) NULL"),
                QStringLiteral("A UGYFEL tábla frissítése (SZAMLAZASIMOD mező hozzáadása) nem sikerült!"));
}

void Ellenorzes::Afakulcs() {
  if (Letrehoz(QStringLiteral("AFAKULCS"), QStringLiteral("CreateTableAfakulcs"))) {
    if (folytat_ && !Mezo(QStringLiteral("AFAKULCS"), QStringLiteral("NAVCASEID"))) {
      Cimke(QStringLiteral("AFAKULCS tábla frissítése"));
      if (!k_.exec(QStringLiteral("ALTER TABLE AFAKULCS ADD NAVCASEID int NULL"))) {
        Hiba(QStringLiteral("A AFAKULCS tábla frissítése (NAVCASEID mező hozzáadása) nem sikerült!"));
      } else {
        // The zero rates get their exemption cases; the first error skips the rest silently.
        static const QList<QPair<const char*, const char*>> esetek{
            {"AAM", " where KULCS=0 and ROVIDNEV='AAM' "},
            {"TAM", " where KULCS=0 and (ROVIDNEV='TAM' or ROVIDNEV='MA' or ROVIDNEV='MAA') "},
            {"EUA", " where KULCS=0 and ROVIDNEV='EUA' "},
            {"EAM", " where KULCS=0 and ROVIDNEV='EAM' "},
            {"NAM", " where KULCS=0 and ROVIDNEV='NAM' "},
            {"ATK", " where KULCS=0 and (ROVIDNEV='ÁKK' or ROVIDNEV='AKK' or ROVIDNEV='ÁTK' or ROVIDNEV='ATK') "},
            {"HO", " where KULCS=0 and ROVIDNEV='HO' "},
            {"FAD", " where KULCS=0 and ROVIDNEV='FAD' "},
        };
        // The short codes are plain ASCII, but the conditions contain accented names such as 'ÁKK'
        // and must be decoded as UTF-8 to match the stored text. Rates that match no condition
        // keep NULL in NAVCASEID.
        for (const auto& [kod, feltetel] : esetek)
          if (!k_.exec(QStringLiteral("UPDATE AFAKULCS set NAVCASEID=") +
                       QString::number(AfaEsetKodbol(QString::fromLatin1(kod))) + QString::fromUtf8(feltetel)))
            break;
      }
    }
    // Limited to stored builds 1 to 91, so once a higher build has been saved, a value of 8 is
    // left as it is. The result is not checked, and a failure does not stop the check.
    if (folytat_ && BuildKozott(1, 91))
      k_.exec(QStringLiteral("UPDATE AFAKULCS set NAVCASEID=0, BUILDNO=BUILDNO+1 where NAVCASEID=8"));
    MezoHozzaadas(QStringLiteral("AFAKULCS"), QStringLiteral("TOROLT"), QStringLiteral("ALTER TABLE AFAKULCS ADD TOROLT char(1) NULL"),
                  QStringLiteral("A AFAKULCS tábla frissítése (TOROLT mező hozzáadása) nem sikerült!"));
  }
  // Reached both for a table just created and for an existing one without rows. Rows already
  // present, whoever entered them, prevent the load.
  if (folytat_ && feltoltes_ && Ures(QStringLiteral("AFAKULCS"))) {
    Cimke(QStringLiteral("ÁFA kulcsok feltöltése"));
    if (!SzkriptTranzakcioban(QStringLiteral("FeltoltesAfakulcs"))) Hiba(QStringLiteral("Az ÁFA kulcsok feltöltése nem sikerült!"));
  }
}

void Ellenorzes::Fizmod() {
  if (Letrehoz(QStringLiteral("FIZMOD"), QStringLiteral("CreateTableFizmod"))) {
    if (folytat_ && !Mezo(QStringLiteral("FIZMOD"), QStringLiteral("AUTOKIEGY"))) {
      Cimke(QStringLiteral("FIZMOD tábla frissítése"));
      if (!k_.exec(QStringLiteral("ALTER TABLE FIZMOD ADD AUTOKIEGY char(1) NULL"))) {
        Hiba(QStringLiteral("A FIZMOD tábla frissítése (AUTOKIEGY mező hozzáadása) nem sikerült!"));
      } else {
        // The old company setting becomes the methods' own flag; errors are ignored.
        const QString kulcs = QStringLiteral("Készpénzes számlák automata kiegyenlítése");
        // The setting has to be read before the DELETE below removes it. With the value '1' each
        // payment method takes over its own KP flag as AUTOKIEGY.
        if (BeallitasOlvasKapcsolaton(k_, kulcs, QStringLiteral("1")) == QLatin1String("1"))
          k_.exec(QStringLiteral("UPDATE FIZMOD SET AUTOKIEGY=KP"));
        k_.exec(QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM='") + SQLSzoveg(kulcs) + '\'');
        // Runs after the copy from KP so that the card method ends with 'T' whatever its KP value
        // was.
        k_.exec(QStringLiteral("UPDATE FIZMOD SET AUTOKIEGY='T' where MEGNEVEZES='bankkártya'"));
      }
    }
    MezoHozzaadas(QStringLiteral("FIZMOD"), QStringLiteral("FIZETVEPECSET"),
                  QStringLiteral("ALTER TABLE FIZMOD ADD FIZETVEPECSET char(1) NULL"),
                  QStringLiteral("A FIZMOD tábla frissítése (FIZETVEPECSET mező hozzáadása) nem sikerült!"));
    MezoHozzaadas(QStringLiteral("FIZMOD"), QStringLiteral("SZLAPELDANY"), QStringLiteral("ALTER TABLE FIZMOD ADD SZLAPELDANY int NULL"),
                  QStringLiteral("A FIZMOD tábla frissítése (SZLAPELDANY mező hozzáadása) nem sikerült!"));
    MezoHozzaadas(QStringLiteral("FIZMOD"), QStringLiteral("TOROLT"), QStringLiteral("ALTER TABLE FIZMOD ADD TOROLT char(1) NULL"),
                  QStringLiteral("A FIZMOD tábla frissítése (TOROLT mező hozzáadása) nem sikerült!"));
  }
  // Comes after the column upgrades, so the script's rows go into a table that already has the
  // current columns.
  if (folytat_ && feltoltes_ && Ures(QStringLiteral("FIZMOD"))) {
    Cimke(QStringLiteral("Fizetési módok feltöltése"));
    if (!SzkriptTranzakcioban(QStringLiteral("FeltoltesFizmod"))) Hiba(QStringLiteral("A fizetési módok feltöltése nem sikerült!"));
  }
}

void Ellenorzes::Szamlatomb() {
  // The return value is not needed, as this table has no column upgrades; a failed creation shows
  // in folytat_ on the next line.
  Letrehoz(QStringLiteral("BIZONYLATTOMB"), QStringLiteral("CreateTableBizonylattomb"));
  if (!folytat_ || !feltoltes_ || !Ures(QStringLiteral("BIZONYLATTOMB"))) return;
  // The default pad comes from the two settings that older builds kept.
  Cimke(QStringLiteral("Számlatömb beállítása"));
  // Both settings are read here because the transaction below deletes them.
  const QString elotag = BeallitasOlvasKapcsolaton(k_, QStringLiteral("Számla előtag"), QString());
  bool szam = false;
  // Surrounding blanks are accepted, so ' 12 ' gives 12, while '12a' is not a number and falls
  // back to 1.
  int kezdo = BeallitasOlvasKapcsolaton(k_, QStringLiteral("Számla kezdő sorszám"), QStringLiteral("1")).trimmed().toInt(&szam);
  if (!szam) kezdo = 1;  // a setting that is not a number reaches SQL as the default
  const QString idezett = '\'' + SQLSzoveg(elotag) + '\'';
  // Four statements succeed or fail together: the pad is inserted, the two old settings go, and
  // invoices of type 'F' get a new reference prefix. For the year 2015, prefix AB gives 'AB2015/',
  // and an empty prefix gives '2015/' with NULL stored in the pad. If the batch fails, the table
  // is still empty and the settings are still there for the next run.
  if (!Tranzakcio({QStringLiteral("insert into BIZONYLATTOMB (tipus,elotag,nyitosorszam,megjegyzes,alapertelmezett) values ('S',") +
                       (elotag.isEmpty() ? QStringLiteral("NULL") : idezett) + ',' + QString::number(kezdo) +
                       QStringLiteral(",'alap számlatömb','T') "),
                   QStringLiteral("delete from beallitasok where cim='Számla előtag'"),
                   QStringLiteral("delete from beallitasok where cim='Számla kezdő sorszám'"),
                   QStringLiteral("update SZAMLA set hivatkozasiszam=(") + (elotag.isEmpty() ? QString() : idezett + QStringLiteral("||")) +
                       QStringLiteral("CAST(szamlaev AS varchar(4))||'/'), buildno=buildno+1 where tipusinfo='F' ")}))
    Hiba(QStringLiteral("A számlatömbök feltöltése nem sikerült!"));
}

void Ellenorzes::EmailSablonPotlas(const QString& nev, const QString& szoveg, const QString& beallitas) {
  // A template that older builds lacked, with the setting that points to it; silent on error.
  db::Transaction t(k_);
  // The name is stored as the subject too. Bound parameters carry the long text, so its quotes and
  // line breaks need no escaping.
  if (!t || !k_.exec(QStringLiteral("INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES (?,?,?)"), {nev, nev, szoveg}))
    return;
  // The new row's id is needed at once, because the setting refers to the template by id, stored
  // as text. Commit is reached only when both inserts worked, so a template without its setting is
  // not kept.
  const qint64 id = k_.lastInsertId(QStringLiteral("EMAILSABLON"));
  if (id > 0 && k_.exec(QStringLiteral("INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES (?,?)"), {beallitas, QString::number(id)}))
    t.commit();
}

void Ellenorzes::EmailSablon() {
  if (!folytat_) return;
  if (Letezik(QStringLiteral("EMAILSABLON"))) {
    // Names compare as the original server compared them: a trailing blank does not count.
    auto nincs = [this](const char* nev) {
      const QString n = QString::fromUtf8(nev);
      // Both spellings are searched because the completion certificate template is inserted below
      // with a trailing blank; a search for the bare name alone could miss it.
      return RekordokSzama(k_, QStringLiteral("ID"), QStringLiteral("EMAILSABLON"),
                           QStringLiteral("megnevezes='%1' or megnevezes='%1 '").arg(n)) == 0;
    };
    // Needs both an old stored build and a missing template. Once a build above 84 is saved, a
    // template the user has deleted is not brought back.
    if (BuildKozott(1, 84) && nincs("Elektronikus számla")) {
      Cimke(QStringLiteral("Elektronikus számla e-mail sablon feltöltése"));
      EmailSablonPotlas(QStringLiteral("Elektronikus számla"),
                        QStringLiteral("Tisztelt Partnerünk!") + kBekezdes +
                            QStringLiteral("Mellékelten küldjük az elektronikus számlát, melyet elektronikus formában szükséges "
                                           "megőriznie a fájl nevében található HASH kóddal együtt (ezért ne nevezze át a fájlt a "
                                           "mentést követően)!") +
                            kBekezdes + QStringLiteral("Üdvözlettel,"),
                        QStringLiteral("Emailsablon Elektronikus számla küldése"));
    }
    if (BuildKozott(1, 112) && nincs("Teljesítési igazolás")) {
      Cimke(QStringLiteral("Teljesítési igazolás e-mail sablon feltöltése"));
      EmailSablonPotlas(QStringLiteral("Teljesítési igazolás "),
                        QStringLiteral("Tisztelt Partnerünk!") + kBekezdes +
                            QStringLiteral("Mellékelten küldjük az általunk elvégzett feladatokat részletező teljesítési "
                                           "igazolás dokumentum előkészítését.") +
                            kBekezdes +
                            QStringLiteral("Kérjük, hogy a dokumentumot nyomtassák ki két példányban és cégszerű aláírással "
                                           "hitelesítsék azt, majd mindkét aláírt példányt postai úton jutassák vissza "
                                           "részünkre.") +
                            kBekezdes + QStringLiteral("Üdvözlettel,"),
                        QStringLiteral("Emailsablon Teljesítési igazolás küldése"));
    }
    // An existing table ends here even if it has no rows; the full set of default templates is
    // loaded only together with a new table.
    return;
  }
  // Safe to assign directly, since the method has already returned if the check was stopped.
  folytat_ = TablaLetrehozas(k_, QStringLiteral("EMAILSABLON"), Szkript(QStringLiteral("CreateTableEmailSablon")));
  if (folytat_ && feltoltes_) {
    Cimke(QStringLiteral("E-mail sablonok feltöltése"));
    // The result is ignored: a company without default templates can still be opened.
    SzkriptTranzakcioban(QStringLiteral("FeltoltesEmailSablon"));
  }
}

void Ellenorzes::MegjegySablon() {
  if (!folytat_) return;
  if (Letezik(QStringLiteral("MEGJEGYSABLON"))) {
    if (!Mezo(QStringLiteral("MEGJEGYSABLON"), QStringLiteral("TIPUS"))) {
      // Existing templates become invoice templates; names are no longer unique.
      Cimke(QStringLiteral("MEGJEGYSABLON tábla frissítése"));
      // The steps are chained with &&, so the first failure skips the rest and the commit. The
      // unique index goes first, and the default 'S' supplies the type for the rows already
      // present, which a NOT NULL column requires.
      db::Transaction t(k_);
      const bool ok =
          t && k_.exec(QStringLiteral("DROP INDEX IF EXISTS IX_MEGJEGYSABLON_MEGNEVEZES")) &&
          k_.exec(QStringLiteral("ALTER TABLE MEGJEGYSABLON ADD TIPUS char(1) NOT NULL CONSTRAINT DF_MEGJEGYSABLON_TIPUS DEFAULT 'S'")) &&
          k_.alterColumn(QStringLiteral("MEGJEGYSABLON"), QStringLiteral("TIPUS"), QStringLiteral("char(1) NOT NULL")) && t.commit();
      if (!ok) {
        Hiba(QStringLiteral("A MEGJEGYSABLON tábla frissítése (TIPUS mező hozzáadása) nem sikerült!"));
        return;
      }
    }
    // Must follow the column upgrade above, because the count filters on TIPUS. The certificate
    // template is added only if no template of type 'I' exists, so the user's own ones are not
    // doubled.
    if (BuildAlatt(113) &&
        RekordokSzama(k_, QStringLiteral("ID"), QStringLiteral("MEGJEGYSABLON"), QStringLiteral("tipus='I'")) == 0) {
      Cimke(QStringLiteral("Teljesítési igazolás sablon feltöltése"));
      SzkriptTranzakcioban(QStringLiteral("FeltoltesTeljIgazolasSablonUpgrade"));
    }
    return;
  }
  folytat_ = TablaLetrehozas(k_, QStringLiteral("MEGJEGYSABLON"), Szkript(QStringLiteral("CreateTableMegjegySablon")));
  if (folytat_) {
    Cimke(QStringLiteral("Megjegyzés sablon feltöltése"));
    // Two loads, each in its own transaction and with its result ignored, so one may fail without
    // undoing the other or stopping the check.
    SzkriptTranzakcioban(QStringLiteral("FeltoltesMegjegySablon"));
    SzkriptTranzakcioban(QStringLiteral("FeltoltesTeljIgazolasSablonUpgrade"));
  }
}

// Runs the whole check and returns false if a step cleared folytat_. The order is part of the
// logic: settings and build first, then tables and columns, then data corrections and indexes that
// rely on them, and finally the new build number.
bool Ellenorzes::Futtat() {
  const int program = ProgramBuild();
  Cimke(QStringLiteral("Céges adatbázis tábláinak ellenőrzése"));
  // Comes first because the build number is read from this table, and later steps also look up old
  // settings in it.
  Letrehoz(QStringLiteral("BEALLITASOK"), QStringLiteral("CreateTableBeallitasok"));
  if (folytat_) {
    bool ok = false;
    // Without a readable build number the conversions cannot be chosen, so a failed read stops the
    // check instead of treating the database as old.
    tarolt_ = SorVerzio(k_, 0, QStringLiteral("BEALLITASOK"), &ok);
    if (!ok) Hiba(QStringLiteral("Az adatbázis verziószámának beolvasása nem sikerült!"));
    frissites_ = tarolt_ < program;
  }
  // A database newer than the program is refused before any further table is touched. With program
  // build 110 and stored build 113, folytat_ is cleared and the steps below do nothing.
  if (folytat_ && program < tarolt_) {
    folytat_ = false;
    Figyelmeztetes(QStringLiteral("Az adatbázis verziója frissebb, mint a program verziója, ezért a belépés nem lehetséges!") + kCR +
                   QStringLiteral("Ezt az üzenetet azért kapja, mert a hálózatos változat egyik felhasználója frissítette a "
                                  "programot, Ön viszont még egy régebbi verzióval (") +
                   Munkamenet().ProgramVerzio + QStringLiteral(") próbál belépni!") + kCR +
                   QStringLiteral("Frissítse a programot az új verzióra ezen a gépen!"));
    // The test is required, since calling an empty std::function throws an exception.
    if (frissitesKereso()) frissitesKereso()();
  }
  Letrehoz(QStringLiteral("CIMBONTAS"), QStringLiteral("CreateTableCimbontas"));
  if (Letrehoz(QStringLiteral("CSOPORTOK"), QStringLiteral("CreateTableCsoportok")))
    MezoHozzaadas(QStringLiteral("CSOPORTOK"), QStringLiteral("TOROLT"), QStringLiteral("ALTER TABLE CSOPORTOK ADD TOROLT char(1) NULL"),
                  QStringLiteral("A CSOPORTOK tábla frissítése (TOROLT mező hozzáadása) nem sikerült!"));
  Letrehoz(QStringLiteral("LOGO"), QStringLiteral("CreateTableLogo"));
  Letrehoz(QStringLiteral("NAVLOG"), QStringLiteral("CreateTableNavLog"));
  Szamla();
  Letrehoz(QStringLiteral("TELJIGAZOLAS"), QStringLiteral("CreateTableTeljigazolas"));
  Letrehoz(QStringLiteral("TELJIGAZOLASTETEL"), QStringLiteral("CreateTableTeljigazolasTetel"));
  Termek();
  Ugyfel();
  Afakulcs();
  Fizmod();
  Szamlatomb();
  EmailSablon();
  MegjegySablon();
  Letrehoz(QStringLiteral("IRSZ"), QStringLiteral("CreateTableIrsz"));
  // Emptying the table is what triggers the reload: the next block finds no rows and loads the
  // postcodes again. A failed delete stops the check, so the old build stays stored and the step
  // is tried again.
  if (folytat_ && feltoltes_ && BuildAlatt(66)) {
    Cimke(QStringLiteral("Irányítószámok frissítése"));
    if (!k_.exec(QStringLiteral("DELETE FROM IRSZ")))
      Hiba(QStringLiteral("Az irányítószámok frissítése jelenleg nem lehetséges! Próbálja újra!"));
  }
  if (folytat_ && feltoltes_ && Ures(QStringLiteral("IRSZ"))) {
    Cimke(QStringLiteral("Irányítószámok feltöltése"));
    // Only a warning: the check goes on and the build is still saved. If the table stays empty, a
    // later run with loading allowed tries again, because that depends on the row count and not on
    // the build.
    if (!IranyitoszamokBetoltese(k_, QStringLiteral("irsz.dat")))
      Figyelmeztetes(QStringLiteral("Az irányítószámok feltöltése nem sikerült!"));
  }
  // Unit prices set to 5 or 6 decimals are reduced to 4; other values stay as they are.
  if (folytat_ && BuildAlatt(32)) {
    Cimke(QStringLiteral("Tizedesbeállítások ellenőrzése"));
    k_.exec(QStringLiteral("UPDATE BEALLITASOK set ERTEK='4' where CIM='Egységár tizedes' and (ERTEK='5' or ERTEK='6')"));
  }
  // References to partners and products that no longer exist become 0. The step needs SZAMLA,
  // SZAMLATETEL, UGYFEL and TERMEK, so it must stay after the methods that create them.
  if (folytat_ && BuildAlatt(34)) {
    Cimke(QStringLiteral("Partnerek és termékek ellenőrzése"));
    k_.exec(QStringLiteral("UPDATE SZAMLA SET UGYFELID=0,BUILDNO=BUILDNO+1 WHERE UGYFELID>0 AND UGYFELID NOT IN (SELECT ID FROM UGYFEL)"));
    k_.exec(QStringLiteral("UPDATE SZAMLATETEL SET TERMEKID=0 WHERE TERMEKID>0 AND TERMEKID NOT IN (SELECT ID FROM TERMEK)"));
  }
  if (folytat_) {
    Cimke(QStringLiteral("Indexállományok ellenőrzése"));
    // Placed after the table and column steps because an index can only be built on columns that
    // exist. The result is ignored, so an index that cannot be created does not keep the user out.
    SQLSzkriptFuttatas(k_, Szkript(QStringLiteral("IndexekUpgrade")), false);
  }
  // The stored build changes only after the earlier steps have passed without clearing folytat_.
  // Moving this forward would mark conversions as done that a later error had prevented.
  if (folytat_ && frissites_) {
    TScriptForm& sf = ScriptForm();
    // Overwrites the statement list held by the shared script form, so whatever was there before
    // is lost. The old row is deleted before the insert so that a single 'Build' row remains.
    sf.CommonSQLMemo = QStringList{QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM='Build'"), QStringLiteral("GO"),
                                   QStringLiteral("INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Build','") +
                                       QString::number(program) + QStringLiteral("')"),
                                   QStringLiteral("GO")};
    if (!SQLSzkriptFuttatas(k_, sf.CommonSQLMemo, true)) Hiba(QStringLiteral("Az adatbázis verziószámának elmentése nem sikerült!"));
  }
  return folytat_;
}

}  // namespace

// Blocks until the check is finished and returns whether the company database can be used. The
// user has already seen a warning for the steps that stopped it through Hiba or the version test.
bool CegesAdatbazisEllenorzes(db::Connection& kapcsolat, Folyamatjelzo* cimke, bool feltoltes) {
  // Cursor calls need a GUI application; under a plain QCoreApplication, or with no application
  // object, the cast gives null and they are skipped. The flag is kept because override cursors
  // form a stack, and each set must be matched by one restore.
  const bool kurzor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (kurzor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool eredmeny = Ellenorzes(kapcsolat, cimke, feltoltes).Futtat();
  if (kurzor) QGuiApplication::restoreOverrideCursor();
  return eredmeny;
}
