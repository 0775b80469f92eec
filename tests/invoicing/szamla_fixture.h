/*
 * Gives invoicing tests an empty company database and short ways to fill and query it. SetUp
 * creates the database and has its tables made; after that the writers insert rows through the
 * same connection and return the new row's id, so a customer's id can go into the invoice written
 * next. Lit turns strings and dates into SQL literals for the writers. A failed insert marks the
 * test as failed but does not stop it.
 */
#pragma once
// A company database made by the company check on MainConnection, with a small writer of
// invoices, lines and products for the invoicing tests.
#include <QDate>

#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "tests/core/adatbazis_fixture.h"

// The defaults describe an open invoice of 1270 with nothing paid and no reference to another, so
// a test sets only the fields it is about.
struct SzamlaSor {
  QString szam;  // "A2024/00001"; the year and serial are read from it
  QString jelzo;                 // HIVATKOZASJELZO: "", "S", "H"
  QString hivatkozas;            // HIVATKOZASISZAM
  QString tipus = "G";           // TIPUSINFO
  int ugyfel = 0;
  int fizmod = 1;
  QDate kelt = QDate(2024, 3, 5);
  QDate esedekes = QDate(2024, 3, 20);
  QDate kiegyenlites;            // null: open
  // The default gross matches the net of 1000 and tax of 270 that Szamla always writes. Another
  // gross leaves those two columns unchanged.
  double brutto = 1270, fizetendo = 1270, kiegyenlitve = 0;
  QString ugyfelnev = "Vevő Kft.";
  QString felhasznalo;           // empty: NULL
};

class SzamlaTest : public AdatbazisTest {
 protected:
  // The base class must be set up first. A failed check here is fatal, so the test body does not
  // run on a database without its tables.
  void SetUp() override {
    AdatbazisTest::SetUp();
    nev_ = UjCegesAdatbazis();
    ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  }
  // A null string becomes NULL, while an empty one that is not null becomes ''.
  static QString Lit(const QString& s) { return s.isNull() ? QStringLiteral("NULL") : "'" + SQLSzoveg(s) + "'"; }
  // A date left unset becomes NULL, which is how an invoice without a settlement date is stored as
  // open.
  static QString Lit(const QDate& d) { return d.isValid() ? SQLDatum(d) : QStringLiteral("NULL"); }
  int Szamla(const SzamlaSor& s) {
    // From "A2024/00001" the part before the slash gives its last four characters, 2024, as the
    // year, and the rest becomes serial 1. A number without a slash gets 0 for both.
    const bool szamozott = s.szam.contains('/');
    const QString sorszam = szamozott ? s.szam.section('/', 1) : QStringLiteral("0");
    const QString ev = szamozott ? s.szam.section('/', 0, 0).right(4) : QStringLiteral("0");
    // %7 stands twice, so the date of issue is also the date of fulfilment. The first arg call
    // fills %1 to %9 at once and each later one takes the lowest placeholders left, so the calls
    // must stay in the order of the numbers.
    const QString sql =
        QStringLiteral("insert into SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,"
                       "UGYFELADATOK,FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,KIEGYENLITES,NETTO,AFA,BRUTTO,FIZETENDO,"
                       "KIEGYENLITVE,HIVATKOZASISZAM,HIVATKOZASJELZO,TIZEDESBEALLITASOK,TIPUSINFO,FELHASZNALONEV) values "
                       "(%1,%2,%3,'K','K',%4,%5,'V',%6,%7,%7,%8,%9,1000,270,%10,%11,%12,%13,%14,'0200',%15,%16)")
            .arg(Lit(s.szam), ev, QString::number(sorszam.toInt()), QString::number(s.ugyfel), Lit(s.ugyfelnev),
                 QString::number(s.fizmod), Lit(s.kelt), Lit(s.esedekes), Lit(s.kiegyenlites))
            .arg(s.brutto)
            .arg(s.fizetendo)
            .arg(s.kiegyenlitve)
            .arg(s.hivatkozas.isEmpty() ? QStringLiteral("NULL") : Lit(s.hivatkozas),
                 s.jelzo.isEmpty() ? QStringLiteral("NULL") : Lit(s.jelzo), Lit(s.tipus),
                 s.felhasznalo.isEmpty() ? QStringLiteral("NULL") : Lit(s.felhasznalo));
    EXPECT_TRUE(mc().exec(sql)) << mc().lastError().toStdString();
    return int(mc().lastInsertId("SZAMLA"));
  }
  // An empty code is stored as NULL, and the no-discount flag is 'T' or NULL.
  int Termek(const QString& nev, double netto, double brutto, int afakod = 1, bool nincsKedvezmeny = false,
             const QString& kod = QString()) {
    EXPECT_TRUE(mc().exec(QStringLiteral("insert into TERMEK (MEGNEVEZES,TERMEKKOD,MEE,NETTOAR,BRUTTOAR,AFAKOD,"
                                         "NINCSKEDVEZMENY) values (%1,%2,'db',%3,%4,%5,%6)")
                              .arg(Lit(nev), kod.isEmpty() ? QStringLiteral("NULL") : Lit(kod))
                              .arg(netto)
                              .arg(brutto)
                              .arg(afakod)
                              .arg(nincsKedvezmeny ? "'T'" : "NULL")))
        << mc().lastError().toStdString();
    return int(mc().lastInsertId("TERMEK"));
  }
  // Here only a null tax number becomes NULL; an empty string is stored as '', so a test can have
  // both kinds.
  int Ugyfel(const QString& nev, const QString& adoszam = QString(), const QString& euAdoszam = QString(),
             double kedvezmeny = 0) {
    EXPECT_TRUE(mc().exec(QStringLiteral("insert into UGYFEL (SZLANEV,ADOSZAM,EUADOSZAM,KEDVEZMENY) values (%1,%2,%3,%4)")
                              .arg(Lit(nev), adoszam.isNull() ? "NULL" : Lit(adoszam),
                                   euAdoszam.isNull() ? "NULL" : Lit(euAdoszam))
                              .arg(kedvezmeny)))
        << mc().lastError().toStdString();
    return int(mc().lastInsertId("UGYFEL"));
  }
  // The invoice numbers a query over SZAMLA sz (and UGYFEL u) returns, in number order.
  QStringList Szamok(const QStringList& feltetelek, bool ugyfellel = false) {
    // The conditions are appended after "where sz.id>0", so each must begin with its own "and",
    // and an empty list returns all invoices with a positive id. The left join keeps invoices
    // whose customer id has no row, such as the default 0.
    const QString sql = QStringLiteral("select sz.SZAMLASZAM from SZAMLA sz ") +
                        (ugyfellel ? QStringLiteral("left join UGYFEL u on u.id=sz.ugyfelid ") : QString()) +
                        QStringLiteral("where sz.id>0 ") + feltetelek.join(' ') + QStringLiteral(" order by sz.SZAMLASZAM");
    return Oszlop(mc(), sql);
  }
  QString nev_;
};
