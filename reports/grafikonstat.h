#pragma once
// Turnover statistics of the chart window: one aggregate statement per year over the issued
// invoices, by weekday, day of month, month, quarter or year, with the chart's filter. The
// invoice and line tables are joined by what the filter holds, never by the statement's text;
// amounts are rounded per row and summed by the database, so the chart agrees with the invoice
// register to the fillér.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "taxreport/szurescsop.h"

namespace db {
class Connection;
}

enum class GrafikonMertek { Netto, Brutto, Darab, Mennyiseg };
enum class GrafikonBontas { HetNapjai, HonapNapjai, Havi, Negyedeves, Eves };

// The chart's filter: what the filter dialog holds (and the quick filter writes).
struct TGrafikonSzuresAdatok {
  int DatumMezo = 0;  // 0 issue date, 1 performance date
  QDate Tol, Ig;
  QString Szamlaszam, Partnernev, Termeknev, Termekkod, Vtsz, Mee;
  int SzamlaszamMod = 0, PartnernevMod = 0, TermeknevMod = 0, TermekkodMod = 1, VtszMod = 0, MeeMod = 1;
  int PartnerID = 0, TermekID = 0;
  TSzuresCsopArray FizmodLista, AfakulcsLista, PartnercsopLista, TermekcsopLista, FelhasznaloLista;
};

struct TGrafikonPont {
  int x = 0;          // position on the axis (weekdays 2 = Monday ... 8 = Sunday)
  double ertek = 0;
  QString cimke;      // the label of the point
};

struct TGrafikonStatEredmeny {
  QVector<TGrafikonPont> pontok;
  QString cim;                // title with the year range
  QString balTengely, alsoTengely;
  int tizedes = 0;
  QString egyseg;             // "Ft", "db" or empty
  QStringList leiras;         // description lines of the conditions in force
  bool szurt = false;         // some condition is in force
};

// The measure combo's texts and the axis combo's texts, in combo order.
QStringList GrafikonMertekSzovegek();
QStringList GrafikonBontasSzovegek();
// The measure a combo text names: "darabszáma" the count, "mennyiségek" the quantity, else
// an amount, net for index 0 and gross for any other.
GrafikonMertek GrafikonMertekSzovegbol(const QString& szoveg, int index);
GrafikonBontas GrafikonBontasSzovegbol(const QString& szoveg);
QString GrafikonPontCimke(GrafikonBontas bontas, int x);

// The statistics of one year. `elsoEv` is the earliest year of the refresh (the title shows
// "elsoEv-ev" when it differs). False with `hiba` set when the statement failed.
bool GrafikonSzamlaStat(db::Connection& kapcsolat, const QString& mertekSzoveg, int mertekIndex, GrafikonBontas bontas,
                        int ev, int elsoEv, const TGrafikonSzuresAdatok& szures, int mennyisegTizedes,
                        TGrafikonStatEredmeny& eredmeny, QString* hiba = nullptr);
