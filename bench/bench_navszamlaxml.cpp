// The invoice data document of a 1,000-line invoice read from a company database, against one
// QXmlStreamWriter pass writing the same elements and texts from memory (the limit of the stack).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "platform/db/connection.h"
#include "taxreport/navonlineszamla.h"

namespace {

// Writes one invoice with the given number of items. The items name invoice 1 and VAT codes 1 and
// 2 as fixed ids, so this needs a newly created company database.
bool invoice(db::Connection& c, int lines) {
  QStringList sql{
      "INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS) VALUES ('27%', '27%-os ÁFA', 27)",
      "INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS, NAVCASEID) VALUES ('AAM', 'Alanyi adómentes', 0, 1)",
      "INSERT INTO FIZMOD (MEGNEVEZES) VALUES ('átutalás')",
      "INSERT INTO SZAMLA (SZAMLASZAM, SZAMLAEV, SZAMLASORSZAM, KIALLITONEV, KIALLITOADATOK, UGYFELNEV, UGYFELADATOK, "
      "FIZMODKOD, KELT, TELJESITES, ESEDEKESSEG, NETTO, AFA, BRUTTO, TIZEDESBEALLITASOK, NAVSTATUS) VALUES "
      "('A2024/00001', 2024, 1, 'Minta Kft.', '1051 Budapest\r\nFő utca 1.\r\nAdószám: 12345676-2-41', 'Vevő Bt.', "
      "'6720 Szeged\r\nKárász utca 5.\r\nAdószám: 10773381-2-06', 1, '2024-03-05', '2024-03-05', '2024-03-13', "
      "100000, 20000, 120000, '0000', 1)"};
  // Two items of three carry VAT: items 1 and 2 get 27.27 on a net 101, gross 128.27, with code 1;
  // item 3 gets no VAT, gross 101, with code 2.
  for (int i = 1; i <= lines; ++i)
    sql << QString("INSERT INTO SZAMLATETEL (SZAMLAFEJID, TERMEKNEV, TERMEKKOD, MEE, MENNYISEG, EGYSEGARNETTO, "
                   "EGYSEGARBRUTTO, NETTO, AFA, BRUTTO, AFAKOD, MEGJEGYZES) VALUES (1, 'Termék ékezettel %1', 'K%1', "
                   "'db', 2, 50.5, 64.135, 101, %2, %3, %4, 'Megjegyzés %1')")
               .arg(i)
               .arg(i % 3 ? 27.27 : 0)
               .arg(i % 3 ? 128.27 : 101)
               .arg(i % 3 ? 1 : 2);
  return c.execBatch(sql);
}

// The document's elements and texts, replayed by one writer pass.
struct Token {
  int kind;  // 0 start, 1 text, 2 end
  // The name is filled for a start and the text for a text; an end needs neither, because the
  // writer closes the element opened last.
  QString name, text;
};

// Whitespace between elements is dropped, as the writer indents by itself and would otherwise
// write it twice. Names keep their prefix through qualifiedName.
std::vector<Token> tokens(const QByteArray& xml) {
  std::vector<Token> out;
  QXmlStreamReader r(xml);
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) out.push_back({0, r.qualifiedName().toString(), {}});
    else if (r.isCharacters() && !r.isWhitespace()) out.push_back({1, {}, r.text().toString()});
    else if (r.isEndElement()) out.push_back({2, {}, {}});
  }
  return out;
}

// Returns the milliseconds of one replay and leaves its bytes in out. The token list arrives
// ready-made, so parsing is no part of the figure.
double writer(const std::vector<Token>& t, QByteArray& out) {
  QElapsedTimer e;
  e.start();
  out.clear();
  QXmlStreamWriter w(&out);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument(QStringLiteral("1.0"), true);
  for (const Token& k : t) {
    if (k.kind == 0) w.writeStartElement(k.name);
    else if (k.kind == 1) w.writeCharacters(k.text);
    else w.writeEndElement();
  }
  w.writeEndDocument();
  return double(e.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int lines = small ? 50 : 1000;
  const int rounds = small ? 1 : 20;
  QTemporaryDir dir;
  qputenv("BRENVIK_DATA_DIR", dir.path().toUtf8());
  qputenv("BRENVIK_MACHINE_SETTINGS_DIR", dir.path().toUtf8());
  qputenv("BRENVIK_USER_SETTINGS_DIR", dir.path().toUtf8());
  const db::Engine& engine = db::engineByName(QStringLiteral("SQLite"));
  db::ConnectParams p{QStringLiteral("sa"), QString(), QStringLiteral("bench"), QStringLiteral(".\\BENCH")};
  QString error;
  if (!engine.createDatabase(p, p.database, &error)) {
    std::fprintf(stderr, "database: %s\n", qPrintable(error));
    return 1;
  }
  db::Connection c(QStringLiteral("MainConnection"), &engine);
  // The order matters: the check needs an open connection, and the invoice needs the company
  // tables to be in place.
  if (!c.open(p, &error) || !CegesAdatbazisEllenorzes(c, nullptr, false) || !invoice(c, lines)) {
    // The message may be in either place depending on which step failed, so both are joined.
    std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error + c.lastError()));
    return 1;
  }
  TNavUnit nav([](const QString&, const QString& d) { return d; });
  nav.Kapcsolat = &c;
  std::vector<double> gen, base;
  QByteArray doc, replay;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer e;
    e.start();
    nav.SzamlaXML.clear();
    // The id and number are those of the row written by invoice(). Any answer but CREATE ends the
    // run, since there would be no document to measure.
    if (nav.NavOnlineSzamlaXMLGenerate(1, QStringLiteral("A2024/00001")) != QLatin1String("CREATE")) {
      std::fprintf(stderr, "the document was not built\n");
      return 1;
    }
    // Joining the lines and converting them to UTF-8 is timed too, because the baseline pass also
    // ends in finished bytes.
    doc = (nav.SzamlaXML.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    gen.push_back(double(e.nsecsElapsed()) / 1e6);
    // tokens() has finished before writer() starts its clock. Replaying this round's own document
    // keeps both sides at the same content.
    base.push_back(writer(tokens(doc), replay));
  }
  std::sort(gen.begin(), gen.end());
  std::sort(base.begin(), base.end());
  // The middle of the sorted times: index 10 of 20 rounds, index 0 of the single small round. A
  // median keeps one slow round from shifting the result.
  const double g = gen[gen.size() / 2], b = base[base.size() / 2];
  std::printf("invoice data XML of %d lines (%lld bytes): %.1fx (%.2f ms against %.2f ms)\n", lines,
              static_cast<long long>(doc.size()), b > 0 ? g / b : 0.0, g, b);
  return 0;
}
