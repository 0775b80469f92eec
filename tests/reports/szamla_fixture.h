/*
 * Gives tests a fresh company database and short helpers that put invoices straight into its
 * tables. An invoice header is inserted first, its returned ID is passed on to insert the lines,
 * and the header totals are summed from the lines last. The helpers for headers and lines fill in
 * defaults and share one generic insert, and they look up payment methods and VAT rates by name
 * among the rows already in the database.
 */
#pragma once
// A company database with its tables and seed rows, and invoices inserted directly.
#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QVariant>

#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "tests/core/adatbazis_fixture.h"
#include "tests/support/scripteddialogs.h"

class SzamlaTest : public AdatbazisTest {
 protected:
  // The base class has to be set up first. A failed ASSERT here also keeps the test body from
  // running.
  void SetUp() override {
    AdatbazisTest::SetUp();
    UjCegesAdatbazis();
    ASSERT_TRUE(CegesAdatbazisEllenorzes(c(), nullptr, true));
  }
  static db::Connection& c() { return mc(); }

  // Names, placeholders and values are collected in one pass over the map, so their positions
  // match. Only the values are bound; the table and column names go into the statement as they
  // are.
  int beszur(const QString& tabla, const QMap<QString, QVariant>& mezok) {
    QStringList nevek, jelek;
    QVariantList ertekek;
    for (auto it = mezok.cbegin(); it != mezok.cend(); ++it) {
      nevek << it.key();
      jelek << QStringLiteral("?");
      ertekek << it.value();
    }
    QString hiba;
    EXPECT_TRUE(c().exec("INSERT INTO " + tabla + " (" + nevek.join(',') + ") VALUES (" + jelek.join(',') + ")", ertekek, &hiba))
        << hiba.toStdString();
    return int(c().lastInsertId(tabla));
  }
  int fizmod(const QString& nev) { return c().scalar("SELECT ID FROM FIZMOD WHERE MEGNEVEZES = ?", {nev}).toInt(); }
  int afa(const QString& rovid) { return c().scalar("SELECT ID FROM AFAKULCS WHERE ROVIDNEV = ?", {rovid}).toInt(); }

  // An invoice: its number, issue date and what differs from a plain domestic invoice.
  int szamla(const QString& szam, const QDate& kelt, QMap<QString, QVariant> m = {}) {
    // The number must end in a four-digit year, one separator and five digits: 2024/00012 gives
    // year 2024 and serial 12.
    const QString ev = szam.mid(szam.size() - 10, 4);
    m.insert("SZAMLASZAM", szam);
    m.insert("SZAMLAEV", ev.toInt());
    m.insert("SZAMLASORSZAM", szam.right(5).toInt());
    m.insert("KELT", kelt);
    // Fields set above replace what the caller passed; from here on the caller's value wins and
    // the default only fills a gap.
    if (!m.contains("TELJESITES")) m.insert("TELJESITES", kelt);
    if (!m.contains("ESEDEKESSEG")) m.insert("ESEDEKESSEG", kelt.addDays(8));
    if (!m.contains("KIALLITONEV")) m.insert("KIALLITONEV", QStringLiteral("Példa Kft."));
    if (!m.contains("KIALLITOADATOK"))
      m.insert("KIALLITOADATOK", QStringLiteral("7621 Pécs, Baranya\r\nFő utca 12.\r\nAdószám: 12345676-2-02"));
    if (!m.contains("UGYFELNEV")) m.insert("UGYFELNEV", QStringLiteral("Vevő Bt."));
    if (!m.contains("UGYFELADATOK"))
      m.insert("UGYFELADATOK", QStringLiteral("1052 Budapest\r\nVáci utca 5. 2. em. 3.\r\nAdószám: 87654321-1-41"));
    if (!m.contains("FIZMODKOD")) m.insert("FIZMODKOD", fizmod(QStringLiteral("átutalás")));
    if (!m.contains("TIZEDESBEALLITASOK")) m.insert("TIZEDESBEALLITASOK", QStringLiteral("2200"));
    return beszur("SZAMLA", m);
  }
  int tetel(int fej, const QString& nev, const QString& afaKulcs, double netto, double kulcs,
            QMap<QString, QVariant> m = {}) {
    m.insert("SZAMLAFEJID", fej);
    m.insert("TERMEKNEV", nev);
    m.insert("AFAKOD", afa(afaKulcs));
    if (!m.contains("MEE")) m.insert("MEE", QStringLiteral("db"));
    if (!m.contains("MENNYISEG")) m.insert("MENNYISEG", 1.0);
    // The quantity must be in the map by now and must not be zero. A net of 1000 for 4 pieces
    // gives a unit price of 250; at 27 percent the tax is 270 and the gross 1270, without
    // rounding.
    m.insert("EGYSEGARNETTO", netto / m.value("MENNYISEG").toDouble());
    m.insert("NETTO", netto);
    m.insert("AFA", netto * kulcs / 100);
    m.insert("BRUTTO", netto * (100 + kulcs) / 100);
    return beszur("SZAMLATETEL", m);
  }
  // Header totals as the sum of the lines.
  void osszesit(int fej) {
    // Call it after the last line is inserted, since later lines are not counted. COALESCE turns
    // the missing sum of an invoice without lines into 0. The ID is bound five times, once for
    // each subquery and once for the header row.
    c().exec(QStringLiteral("UPDATE SZAMLA SET NETTO = (SELECT COALESCE(SUM(NETTO),0) FROM SZAMLATETEL WHERE SZAMLAFEJID = ?), "
                            "AFA = (SELECT COALESCE(SUM(AFA),0) FROM SZAMLATETEL WHERE SZAMLAFEJID = ?), "
                            "BRUTTO = (SELECT COALESCE(SUM(BRUTTO),0) FROM SZAMLATETEL WHERE SZAMLAFEJID = ?), "
                            "FIZETENDO = (SELECT COALESCE(SUM(BRUTTO),0) FROM SZAMLATETEL WHERE SZAMLAFEJID = ?) WHERE ID = ?"),
             {fej, fej, fej, fej, fej});
  }
};
