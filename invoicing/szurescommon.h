#pragma once
// Filters of the list windows. The fragment builders turn one filter field into SQL lines for a
// WHERE clause (each starting with " AND ") and a Hungarian description line (ending in ",");
// the check-list routines keep the groups behind the filter dialogs' check lists; the invoice
// filter record is turned into header and line conditions. Values typed by the user reach the
// SQL only through SQLSzoveg, and numeric bounds only when they read as numbers.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "taxreport/szurescsop.h"

class QListWidget;

// ---- fragment builders (true when a condition was added) --------------------------------
bool SzuresSzamTartomany(QStringList& sql, QStringList& leiras, const QString& alsoHatar, const QString& felsoHatar,
                         const QString& mezo, const QString& felirat);
// A null date is no bound; both bounds are inclusive.
bool SzuresDatumTartomany(QStringList& sql, QStringList& leiras, const QString& mezo, const QDate& tol, const QDate& ig,
                          const QString& felirat);
// Modes: 0 begins with, 1 exactly, 2 contains, 3 picked from the register (exact here).
bool SzuresSzoveg(QStringList& sql, QStringList& leiras, const QString& ertek, int mod, const QString& mezo,
                  const QString& felirat);
// Remark columns: 0 begins with, 1 contains.
bool SzuresSzovegResz(QStringList& sql, QStringList& leiras, const QString& ertek, int mod, const QString& mezo,
                      const QString& felirat);
// A rich-text column, searched in its plain text on the client (case ignored); the matching
// row ids become an "alias.id in (...)" condition. `tabla` and `minositettMezo` ("sz.felsomegjegyzes")
// are names of the program, never input.
bool SzuresRTFSzoveg(QStringList& sql, QStringList& leiras, const QString& ertek, int mod, const QString& tabla,
                     const QString& minositettMezo, const QString& felirat);
// OR over the ticked entries; nothing ticked adds nothing.
bool SzuresCsopFeltetel(QStringList& sql, QStringList& leiras, const TSzuresCsopArray& tomb, const QString& mezo,
                        const QString& felirat);
void SzuresCsopSQL(const TSzuresCsopArray& tomb, QStringList& sql, const QString& mezo, bool zarojel);
void SzuresCsopLeiras(const TSzuresCsopArray& tomb, QStringList& leiras, const QString& felirat);
void ZarojelLezaras(QStringList& sql);

// ---- check-list groups ------------------------------------------------------------------
// Fills the array and the check list (may be null) from a company table. Table, condition,
// order and column names are the program's own texts. With `uresSor` an "(Üres)" entry of
// value "0" closes the list. A failing query leaves an empty array.
void SzuresCsopSQLbol(const QString& tabla, const QString& feltetel, const QString& rendezes, const QString& ertekMezo,
                      const QString& feliratMezo, TSzuresCsopArray& tomb, QListWidget* lista, bool uresSor);
// The users of the system database; the administrator's value is "NULL".
void SzuresCsopFelhasznalok(TSzuresCsopArray& tomb, QListWidget* lista);
void SzuresCsopListaba(const TSzuresCsopArray& tomb, QListWidget* lista);
void SzuresCsopAllapotOlvas(TSzuresCsopArray& tomb, const QListWidget* lista);
void SzuresCsopAllapotIr(const TSzuresCsopArray& tomb, QListWidget* lista);
void SzuresCsopAtvesz(const TSzuresCsopArray& forras, TSzuresCsopArray& cel);
bool SzuresCsopUres(const TSzuresCsopArray& tomb);
void ListaMindBejelol(QListWidget* lista);
void ListaInvertal(QListWidget* lista);

// ---- invoice and product filter records ---------------------------------------------------
struct TSzamlaSzuroAdatok {
  qint32 UgyfelID = 0;
  qint32 TermekID = 0;
  bool UgyfelIDesNev = false;
  bool TermekIDesNev = false;
  QString Szamlaszam, Ugyfelnev, FelsoMegjegyzes, AlsoMegjegyzes, Termeknev, Termekkod, Vtsz, Mee, TetelMegjegyzes;
  QDate KeltTol, KeltIg, TeljesitesTol, TeljesitesIg, EsedekessegTol, EsedekessegIg, KiegyenlitesTol, KiegyenlitesIg;
  QString SorszamTol, SorszamIg, NettoTol, NettoIg, AfaTol, AfaIg, BruttoTol, BruttoIg, KintlevosegTol, KintlevosegIg;
  QString TetelNettoTol, TetelNettoIg, TetelAfaTol, TetelAfaIg, TetelBruttoTol, TetelBruttoIg;
  QString MennyisegTol, MennyisegIg, KedvezmenyTol, KedvezmenyIg, EgysegarTol, EgysegarIg;
  quint8 SzamlaszamMod = 1;
  quint8 UgyfelnevMod = 0;
  quint8 FelsoMegjegyzesMod = 1;
  quint8 AlsoMegjegyzesMod = 1;
  quint8 TermeknevMod = 0;
  quint8 TermekkodMod = 1;
  quint8 VtszMod = 0;
  quint8 MeeMod = 1;
  quint8 TetelMegjegyzesMod = 1;
  bool Normal = true;
  bool Ervenytelenito = true;
  bool Ervenytelenitett = true;
  bool Modosito = true;
  bool Modositott = true;
  bool HataridobenKiegyenlitett = true;
  bool KesedelmesenKiegyenlitett = true;
  bool Kintlevoseg = true;
  bool LejartKintlevoseg = true;
  bool Tulfizetes = true;
  QString EgysegarFelirat = QStringLiteral("Nettó egységár:");
  quint8 Nyomtatott = 2;
  quint8 Kikuldve = 2;
  quint8 SzamlaTipus = 2;
};

struct TTermekSzuroAdatok {
  QString Megnevezes, Termekkod, Vtsz, Mee, Megjegyzes, MegjegyzesSzla;
  QString KodTol, KodIg, NettoarTol, NettoarIg, BruttoarTol, BruttoarIg;
  quint8 MegnevezesMod = 0, TermekkodMod = 0, VtszMod = 0, MeeMod = 0;
  quint8 MegjegyzesMod = 0, MegjegyzesSzlaMod = 0;
  quint8 NincsKedvezmeny = 2;
  quint8 Statusz = 0;
  bool Ervenyes = false;
};

// The working tables "tempstornozottszamlak" and "temphelyesbitettszamlak" of the company
// connection: the numbers that an issued storno or correction refers to.
bool StornozottSzamlakTemp();
bool HelyesbitettSzamlakTemp();

// Header conditions on SZAMLA sz (and UGYFEL u for the partner groups); the first line is
// always "AND (sz.tipusinfo<>'F') ". True when anything beyond it was added.
bool SzamlaSzuresFeltetelek(QStringList& sql, QStringList& leiras, TSzamlaSzuroAdatok adatok,
                            const TSzuresCsopArray& fizmodok, const TSzuresCsopArray& navAllapotok,
                            const TSzuresCsopArray& partnerCsoportok, const TSzuresCsopArray& felhasznalok);
// Line conditions on SZAMLATETEL szt (and TERMEK t for the product groups).
bool SzamlatetelSzuresFeltetelek(QStringList& sql, QStringList& leiras, TSzamlaSzuroAdatok adatok,
                                 const TSzuresCsopArray& afakulcsok, const TSzuresCsopArray& termekCsoportok);
void SzamlaSzuroAdatokAlaphelyzet(TSzamlaSzuroAdatok& adatok, TSzuresCsopArray& fizmodok,
                                  TSzuresCsopArray& navAllapotok, TSzuresCsopArray& partnerCsoportok,
                                  TSzuresCsopArray& afakulcsok, TSzuresCsopArray& termekCsoportok,
                                  TSzuresCsopArray& felhasznalok);
