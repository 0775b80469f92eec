#pragma once
// The tax-audit invoice export without its window: the selection of the issued invoices of a
// period (or of one invoice) and the 2013 "szamla" XML file written from it. The window
// (TNavEllenorzesForm) and its driven users (accounting export, e-mail attachment) set the
// fields below and call SzamlakFeladasaOk.
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

class TNavEllenorzes {
 public:
  explicit TNavEllenorzes(db::Connection& kapcsolat);

  // Mode 0: own window; 1: driven by another routine. A given invoice number makes the run quiet
  // (no progress, no messages of the selection). Fills the prefix list.
  void ShowEljaras(int mod, const QString& szamlaszam);
  // Selects the invoices and lines and writes the file at Utvonal; true when it was written.
  bool SzamlakFeladasaOk();
  // Writes the file for the selected sets; true when the whole file was written.
  bool XMLKeszit();

  static QString ElotagMinden() { return QStringLiteral("minden"); }
  static QString ElotagNelkul() { return QStringLiteral("előtag nélkül"); }

  int Mod = 0;
  QString Szamlaszam;
  bool Csendes = false;
  QDate kelttol, keltig, teljesitestol, teljesitesig;
  QString szamlasorszamtol, szamlasorszamig;
  QStringList Elotagok;  // "minden", maybe "előtag nélkül", then the pads in use
  QString Elotag = ElotagMinden();
  QString Utvonal;
  int SzamlakSzama = 0;
  // Called once per written invoice (done, of) when set.
  std::function<void(int, int)> Halad;

  static QString TempTabla() { return QStringLiteral("tempnavellszamlak"); }

 private:
  db::Connection& c_;
  QList<QSqlRecord> szamlak_;
  QHash<int, QList<QSqlRecord>> tetelek_;
};
