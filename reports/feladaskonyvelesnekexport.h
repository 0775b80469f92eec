#pragma once
// The accounting export without its window: the invoices, lines and partners of a period in
// the XLS workbooks, the program's own "|"-separated CSV and the RLB ";"-separated CSV. The
// window (TFeladasKonyvelesnekForm) sets the fields below and calls the routine of the format.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

class TFeladasKonyvelesnek {
 public:
  explicit TFeladasKonyvelesnek(db::Connection& kapcsolat);

  // The period (empty dates bind nothing) and the target path.
  QDate kelttol, keltig, teljesitestol, teljesitesig;
  QString Utvonal;
  bool Szamlak = true, SzamlaTetelek = true, Partnerek = true;
  // What the last runs had to change in the data (texts cut to the XLS cell's length), one
  // line each naming the invoice or partner and the field; the caller clears it.
  QStringList Naplo;

  // From the path "…/marcius.xls": …/marcius_szamlak.xls, _szamlatetelek.xls, _partnerek.xls.
  void FajlnevekKiirasa();
  QString SzamlakFajl, SzamlaTetelekFajl, PartnerekFajl;
  QString SzamlakNev, SzamlaTetelekNev, PartnerekNev;  // the file names alone

  // XLS: the invoice workbook and, when asked for, the line workbook; the partner workbook.
  bool SzamlakFeladasaOk();
  bool PartnerekFeladasaOk();
  // Own CSV and RLB CSV, written at Utvonal.
  bool CSVFeladasOk();
  bool RLBFeladasOk();

  // Field cleaning of the own CSV: "|" followed by the cleaned value; kind S, D or F.
  static QString CSVMezoTisztitas(const QString& ertek, QChar fajta);
  // Field formatting of the RLB CSV: ";" followed by the field; kinds URESDATUM, L, S, F, D.
  static QString RLBMezoFormazas(const QString& ertek, const QString& fajta, int maxHossz = 0);
  static QString RLBDatum(const QDate& d);
  static int RLBFizmodKod(const QString& nev);
  static int RLBAfaKod(int esetId, double kulcs);
  static QString RLBAdoszam(const QString& ertek, const QString& fajta);

  static QString TempTabla() { return QStringLiteral("tempfeladasszamlak"); }

 private:
  bool szamlakValasztasa(const QString& oszlopok, const QString& tipusFeltetel, const QString& kapcsolasok);
  db::Connection& c_;
  QList<QSqlRecord> szamlak_;
};
