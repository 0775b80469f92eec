#pragma once
// Texts of documents and registers: amounts in Hungarian words, the test whether a country is
// Hungary, the status text and colours of an invoice row, amounts with their currency, random
// codes, the texts of the file-opening errors and a reversible scramble of short texts.
#include <QColor>
#include <QDate>
#include <QProcess>
#include <QString>

// ---- amounts in words ------------------------------------------------------------------
// A number of 1 to 3 digits in words: "5" -> öt, "25" -> huszonöt, "00" -> "", "0" -> nulla.
QString SzamBetuvel(const QString& szamjegyek);
// An amount in words as printed on invoices; the sign is not written (the printout shows it).
// Empty from 10^12 on, where the group words end.
QString OsszegBetuvel(double osszeg);

// ---- countries and labels --------------------------------------------------------------
bool MagyarorszagE(const QString& orszag);
// SQL condition: the alias's szlaorszag column is empty or names Hungary.
QString MagyarorszagFeltetel(const QString& alias);
QString KisadozoFelirat(bool kisadozo);
// The pad prefix of an invoice number: "AB2024/00015" -> "AB".
QString SzamlaszamElotag(const QString& szamlaszam);

// ---- invoice status --------------------------------------------------------------------
struct SzamlaAllapotAdatok {
  bool eszamla = false;      // ESZAMLAFILE trimmed is not empty
  bool kikuldve = false;     // KIKULDVE = 'T'
  int peldanyszam = 0;       // PELDANYSZAM
  QString hivatkozasJelzo;   // HIVATKOZASJELZO: "S" cancelled, "H" modified
  QString hivatkozasiSzam;   // HIVATKOZASISZAM
  QDate hatarido;            // due date
  QDate kiegyenlitve;        // settlement date; null: not settled
  double nyitottOsszeg = 0;  // amount still open
  int navStatusz = 0;        // NAVSTATUS; 0 when the caller has none
};
QString SzamlaAllapotSzoveg(const SzamlaAllapotAdatok& a);
// The text colour and background of an invoice row in the registers.
void SzamlaAllapotSzin(QColor& betu, QColor& hatter, const SzamlaAllapotAdatok& a);

// ---- currency ---------------------------------------------------------------------------
bool HUFPenznemE(const QString& penznem);
// The amount with the forint decimals or the document's total decimals, then " " + currency.
QString OsszegPenznemmel(const QString& penznem, const QString& tizedesBeallitasok, double osszeg);

// Random digits and capital letters (at most 255), e.g. the names of parked drafts.
QString VeletlenKod(int hossz);

// ---- file-opening errors ---------------------------------------------------------------
// The Hungarian text of a file-opening error code; empty for codes without a text.
QString ShellExecuteHiba(int kod);
// The code of a program that did not start or did not end well: the file or its folder is
// missing (2, 3), not allowed (5), not a program (11), ran out of time (28); -1 for an end
// that has no text (a crash, a broken pipe).
int ShellExecuteHibakod(QProcess::ProcessError hiba, const QString& program);
// The code of a document that could not be opened: missing (2, 3), not readable (5), else no
// program of the system opens it (31).
int MegnyitasHibakod(const QString& fajl);

// Hook of the issue-date check of invoice issuing.
bool KeltDatumEngedelyezett(const QDate& keltDatum, const QDate& viszonyitasiDatum);

// ---- scramble --------------------------------------------------------------------------
// Hides a short text from casual reading only: anyone can restore it. Never use it to keep a
// password or any other secret; secrets are stored as docs/design.md decides for each.
QString SzovegKever(const QString& szoveg);
QString SzovegVisszaallit(const QString& szoveg);
