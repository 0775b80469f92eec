#pragma once
// The state of the running program that the main window holds and every window reads.
// Booleans are false, numbers 0 and texts empty until start-up or company entry sets them.
#include <QColor>
#include <QString>
#include <QtGlobal>

#include "platform/report/report.h"
namespace db {
class Engine;
}

// Colours are kept as Windows colour values (0x00BBGGRR), as they are stored in the settings.
using TColor = quint32;
QColor WindowsSzin(TColor c);

struct TMainFormState {
  QString ProgramUtvonal;
  QString ProgramVerzio;
  bool HelpdeskGep = false;
  QString Szamitogepnev;
  QString SQLFelhasznalo;
  QString SQLJelszo;
  QString SQLAdatforras;
  // The engine the start-up read from the machine setting (nullptr before: the setting decides).
  const db::Engine* AdatbazisMotor = nullptr;
  QString SzerverNev;
  QString PeldanyNev;
  bool ResetKapcsolo = false;
  bool KepPDFKapcsolo = false;
  QString WindowsVerzio;
  QString AblakPoziciok;
  bool EnterNavigacio = false;
  quint8 TablazatBetumeret = 0;
  bool TermekSzuresMegtartas = false;
  int FelhasznaloID = 0;
  QString FelhasznaloLoginNev;
  QString FelhasznaloTeljesNev;
  int AktualisCegID = 0;
  bool OktatasiVerzio = false;
  quint8 MennyisegTizedes = 0;
  quint8 EgysegarTizedes = 0;
  quint8 ReszosszegTizedes = 0;
  quint8 VegosszegTizedes = 0;
  quint8 HUFTizedes = 0;
  bool BetuvagasKorrekcioBe = false;
  QString SQLTizedesJel;
  QString UtolsoPDFFajl;
  // The PDF options of every printout (resolution of rich text drawn as a picture, fonts).
  report::PdfOptions ExtraOptions1;

  // The palette: eleven fixed colours and twelve from the user's "Színek" section.
  TColor SzinAblak = 16575460;
  TColor SzinFejlec = 16777215;
  TColor SzinFejlecSzoveg = 0;
  TColor SzinKiemeles = 33023;
  TColor SzinGomb = 16575460;
  TColor SzinGombsav = 16309203;
  TColor SzinLink = 12997632;
  TColor SzinPanelLink = 15452315;
  TColor SzinFigyelmeztetes = 14024703;
  TColor SzinFigyelmeztetesKeret = 11235900;
  TColor SzinUzenetPanel = 3026221;
  TColor SzinNormal = 16777215;
  TColor SzinNincsNyomtatva = 12582911;
  TColor SzinStorno = 8421631;
  TColor SzinHelyesbito = 13816530;
  TColor SzinTorolt = 8421631;
  TColor SzinKintlevoseg = 15918807;
  TColor SzinLejartKintlevoseg = 14927524;
  TColor SzinKesedelmes = 16777215;
  TColor SzinStatuszSikeres = 13696479;
  TColor SzinStatuszSikertelen = 8421631;
  TColor SzinAktualisSor = 16777215;
  TColor SzinListaSatir = 14474460;

  // Reads the twelve user colours from "Színek" (defaults above).
  void SzinpalettaBetoltes();
};

// The one state of the run. The main window is its owner once it exists; before that (and in
// tests of routines without windows) the same object is used.
TMainFormState& Munkamenet();
