/*
 * Stores invoices with plain SQL and lets TNavUnit turn them into the XML document that tests read
 * back by element path. A test fills a SzamlaAdat with its lines, SzamlaBeszuras writes it and
 * returns the new id, General builds the document for that id, and Xml, Ertekek and Sema work on
 * what General left in nav_. An invoice therefore has to be inserted before it is generated, and
 * generated before it is read. SzamlaBeszuras needs nothing but a connection, so other fixtures
 * can use it as well, provided that their database holds the VAT key and payment method the
 * invoice names.
 */
#pragma once
// A company database with its tables and seed rows, invoices inserted directly, and the
// reading of the invoice data documents built from them.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>
#include <iostream>
#include <QXmlStreamReader>

#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "core/mainform_state.h"
#include "taxreport/navonlineszamla.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/xmlsema.h"
#include "core/common_kerekites.h"

// One invoice line, preset so that a test states just what matters to it. The defaults give 1 db
// at 100 with the 27% key: net 100, VAT 27, gross 127.
struct TetelAdat {
  QString nev = QStringLiteral("Csavar");
  double mennyiseg = 1;
  QString mee = QStringLiteral("db");
  double egysegar = 100;
  QString afakulcs = QStringLiteral("27%");  // ROVIDNEV of the VAT key
  int eset = 0;                              // NAVCASEID of the line, 0 = NULL
  QString megjegyzes;
  QString termekkod, vtsz;
  // Net, VAT and gross of the line; computed from price, quantity and rate when not given.
  std::optional<double> netto, afa, brutto;
};

// Header data plus lines. The empty strings among jelzo, hivatkozas, eszamla, felso and also are
// stored as NULL, and an emptied tetelek gives an invoice without lines.
struct SzamlaAdat {
  QString szam = QStringLiteral("A2024/00001");
  QString kelt = QStringLiteral("2024-03-05");
  QString teljesites = QStringLiteral("2024-03-04");
  QString esedekesseg = QStringLiteral("2024-03-13");
  QString kiallitoNev = QStringLiteral("Minta Kft.");
  QString kiallitoAdatok = QStringLiteral("1051 Budapest\r\nFő utca 1.\r\nAdószám: 12345676-2-41");
  QString ugyfelNev = QStringLiteral("Vevő Bt.");
  QString ugyfelAdatok = QStringLiteral("6720 Szeged\r\nKárász utca 5.\r\nAdószám: 10773381-2-06");
  QString fizmod = QStringLiteral("átutalás");
  QString tipus = QStringLiteral("G");
  QString jelzo, hivatkozas, eszamla, felso, also;
  // std::nullopt is stored as NULL, which is a different thing from any numbered state.
  std::optional<int> navstatus = 1;
  std::vector<TetelAdat> tetelek{TetelAdat{}};
};

namespace navszamlateszt {
// The literal is pasted into the statement instead of being bound, so the text goes through
// SQLSzoveg before it is quoted.
inline QString q(const QString& s) { return "'" + SQLSzoveg(s) + "'"; }
// Fixed notation with a decimal point: 0.1 becomes 0.1000, and a large amount does not turn into
// exponent form inside the SQL.
inline QString n(double d) { return QString::number(d, 'f', 4); }
}  // namespace navszamlateszt

// Inserts the invoice with its lines; the header totals are the sums of the lines.
inline int SzamlaBeszuras(db::Connection& c, const SzamlaAdat& s) {
  using navszamlateszt::n;
  using navszamlateszt::q;
  // The rate comes from the database, so AFAKULCS must already hold the short name used by the
  // line.
  const auto kulcsa = [&](const QString& rovidnev) {
    return c.scalar("SELECT KULCS FROM AFAKULCS WHERE ROVIDNEV = " + q(rovidnev)).toDouble();
  };
  const int fizmod = c.scalar("SELECT ID FROM FIZMOD WHERE MEGNEVEZES = " + q(s.fizmod)).toInt();
  double netto = 0, afa = 0, brutto = 0;
  struct Sor {
    TetelAdat t;
    double n, a, b;
  };
  std::vector<Sor> sorok;
  for (const TetelAdat& t : s.tetelek) {
    const double kulcs = kulcsa(t.afakulcs);
    // Each amount falls back on the one before it, so a given net also drives the VAT and the
    // gross. With just netto = 50 at 27%, the line becomes 50, 13.5 and 63.5.
    const double tn = t.netto.value_or(Kerekites(2, t.egysegar * t.mennyiseg));
    const double ta = t.afa.value_or(Kerekites(2, tn * kulcs / 100));
    const double tb = t.brutto.value_or(tn + ta);
    sorok.push_back({t, tn, ta, tb});
    netto += tn;
    afa += ta;
    brutto += tb;
  }
  // Each arg call fills the lowest numbers still open: %1 to %9, then %10 to %18, then %19, so the
  // arguments must stay in that order. %12 stands twice because BRUTTO and FIZETENDO get the same
  // amount. SZAMLAEV and SZAMLASORSZAM are 2024 and 1 whatever szam and kelt say.
  const QString sql =
      QString("INSERT INTO SZAMLA (SZAMLASZAM, SZAMLAEV, SZAMLASORSZAM, KIALLITONEV, KIALLITOADATOK, UGYFELNEV, "
              "UGYFELADATOK, FIZMODKOD, KELT, TELJESITES, ESEDEKESSEG, NETTO, AFA, BRUTTO, FIZETENDO, FELSOMEGJEGYZES, "
              "ALSOMEGJEGYZES, HIVATKOZASISZAM, HIVATKOZASJELZO, TIZEDESBEALLITASOK, TIPUSINFO, NAVSTATUS, ESZAMLAFILE) "
              "VALUES (%1, 2024, 1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %12, %13, %14, %15, %16, '0000', "
              "%17, %18, %19)")
          .arg(q(s.szam), q(s.kiallitoNev), q(s.kiallitoAdatok), q(s.ugyfelNev), q(s.ugyfelAdatok),
               QString::number(fizmod), q(s.kelt), q(s.teljesites), q(s.esedekesseg))
          .arg(n(netto), n(afa), n(brutto), s.felso.isEmpty() ? "NULL" : q(s.felso), s.also.isEmpty() ? "NULL" : q(s.also),
               s.hivatkozas.isEmpty() ? "NULL" : q(s.hivatkozas), s.jelzo.isEmpty() ? "NULL" : q(s.jelzo), q(s.tipus),
               s.navstatus ? QString::number(*s.navstatus) : "NULL")
          .arg(s.eszamla.isEmpty() ? "NULL" : q(s.eszamla));
  // EXPECT and not ASSERT, because ASSERT can be used only in functions returning void and this
  // one returns the id.
  EXPECT_TRUE(c.exec(sql)) << c.lastError().toStdString();
  const int id = int(c.lastInsertId("SZAMLA"));
  for (const Sor& r : sorok) {
    const double kulcs = kulcsa(r.t.afakulcs);
    const QString afakod = c.scalar("SELECT ID FROM AFAKULCS WHERE ROVIDNEV = " + q(r.t.afakulcs)).toString();
    // The gross unit price is worked out from price and rate even when the line brings its own
    // gross: 100 at 27% is stored as 127.0000. The quantity keeps up to 15 significant digits
    // instead of the four decimals of the amounts.
    const QString ts =
        QString("INSERT INTO SZAMLATETEL (SZAMLAFEJID, TERMEKNEV, TERMEKKOD, VTSZ, MEE, MENNYISEG, EGYSEGARNETTO, "
                "EGYSEGARBRUTTO, NETTO, AFA, BRUTTO, AFAKOD, MEGJEGYZES, NAVCASEID) "
                "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14)")
            .arg(QString::number(id), q(r.t.nev), r.t.termekkod.isEmpty() ? "NULL" : q(r.t.termekkod),
                 r.t.vtsz.isEmpty() ? "NULL" : q(r.t.vtsz), q(r.t.mee), QString::number(r.t.mennyiseg, 'g', 15),
                 n(r.t.egysegar), n(Kerekites(4, r.t.egysegar * (1 + kulcs / 100))), n(r.n))
            .arg(n(r.a), n(r.b), afakod,
                 r.t.megjegyzes.isEmpty() ? "NULL" : q(r.t.megjegyzes), r.t.eset ? QString::number(r.t.eset) : "NULL");
    EXPECT_TRUE(c.exec(ts)) << c.lastError().toStdString();
  }
  return id;
}

class NavSzamlaTest : public CegesKapcsolatTest {
 protected:
  void SetUp() override {
    CegesKapcsolatTest::SetUp();
    Munkamenet().ProgramUtvonal = qEnvironmentVariable("BRENVIK_SOURCE_DIR") + QStringLiteral("/data");
    ASSERT_TRUE(CegesAdatbazisEllenorzes(c(), nullptr, true));
    // Zero-rate keys whose short names name no case: the lines' own case decides.
    ASSERT_TRUE(c().exec("INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS) VALUES ('NUL', 'Nulla', 0)"));
    ASSERT_TRUE(c().exec("INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS) VALUES ('0%', 'Nulla százalék', 0)"));
    beallitasok_ = {{"CEG_ADOSZAM", "12345676-2-41"}};
    // The lambda looks the key up at the time of the call, so entries put into beallitasok_ after
    // SetUp are seen by later lookups. A missing key gives the default passed by the caller.
    nav_ = std::make_unique<TNavUnit>(
        [this](const QString& k, const QString& alap) { return beallitasok_.value(k, alap); });
    nav_->XmlHelye = env_->path();
    nav_->Kapcsolat = &c();
  }
  void TearDown() override {
    // nav_ holds a plain pointer to the fixture's connection, so it has to go before the base
    // class tears down.
    nav_.reset();
    CegesKapcsolatTest::TearDown();
  }

  static QString q(const QString& s) { return navszamlateszt::q(s); }

  int Szamla(const SzamlaAdat& s) { return SzamlaBeszuras(c(), s); }

  // Builds the document of the invoice; the result of the generator.
  QString General(int id, const QString& szam) {
    // Leftovers of an earlier call are removed, so one test can generate several invoices.
    // MegjelenesiForma and EszamlaHash are overwritten too, so setting them before General has no
    // effect.
    nav_->SzamlaXML.clear();
    nav_->MegjelenesiForma = "P";
    nav_->EszamlaHash.clear();
    return nav_->NavOnlineSzamlaXMLGenerate(id, szam);
  }
  QByteArray Xml() const { return (nav_->SzamlaXML.join("\r\n") + "\r\n").toUtf8(); }

  // Empty when the document validates against the entry schema.
  QString Sema(const QString& belepo = QStringLiteral("validate-data.xsd")) {
    const QString xsd = testsupport::navSema(belepo);
    // Without the schemas the result is empty, just as for a valid document. The static flag
    // limits the notice to one per process.
    if (xsd.isEmpty()) {
      static bool jelezve = false;
      if (!jelezve) std::cerr << "the tax authority's schemas are not there (BRENVIK_NAV_SCHEMA_DIR): not validated\n";
      jelezve = true;
      return QString();
    }
    return testsupport::xmllintHiba(Xml(), xsd);
  }

  // Texts of every leaf element whose path of local names ends with the given one
  // ("line/quantity", "summaryByVatRate/vatRate/vatPercentage").
  QStringList Ertekek(const QString& utvonal) const {
    QStringList ki;
    QXmlStreamReader r(Xml());
    QStringList verem;
    QString szoveg;
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement()) {
        verem << r.name().toString();
        // Text is reset at every start and end tag, so a matched parent yields just what follows
        // its last child: <a>x<b>y</b>z</a> gives y for b and z for a.
        szoveg.clear();
      } else if (r.isCharacters()) {
        szoveg += r.text();
      } else if (r.isEndElement()) {
        const QString ut = verem.join('/');
        // The added slash makes the match stop at whole names: "line/quantity" fits
        // ".../line/quantity" but not ".../baseline/quantity".
        if (ut == utvonal || ut.endsWith('/' + utvonal)) ki << szoveg.trimmed();
        verem.removeLast();
        szoveg.clear();
      }
    }
    // A malformed document ends the loop early, and without this check its missing values would
    // look like absent elements.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return ki;
  }
  // The first match in document order, or an empty string when there is none; Db tells an absent
  // element from an empty one.
  QString Ertek(const QString& utvonal) const { return Ertekek(utvonal).value(0); }
  int Db(const QString& utvonal) const { return int(Ertekek(utvonal).size()); }

  testsupport::DialogGuard dialogs_;
  QMap<QString, QString> beallitasok_;
  std::unique_ptr<TNavUnit> nav_;
};
