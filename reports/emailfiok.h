#pragma once
// The outgoing-mail account of the current user for the current company: values of the user's
// settings section "E-mail", each name followed by " CEG" and the company id.
#include <QString>

// " CEG" followed by the current company's id.
QString CegUtotag();
// A value of the section "E-mail" named with the company suffix.
QString EmailBeallitas(const QString& nev, const QString& alapertek);
bool EmailBeallitasIr(const QString& nev, const QString& ertek);

struct EmailFiok {
  QString Kiszolgalo;
  QString Felhasznalo;
  QString Jelszo;  // unscrambled
  int Port = 25;
  bool Hitelesites = true;
  bool SSL = false;
  bool TLSMode = false;  // "TLS 1.1/1.2": sent through mailrelay
  QString Kodolas;
  QString FeladoEmail;
  QString FeladoNev;
  QString BoundIP;
  int BoundPort = 0;
  QString HeloName;
  int TimeOutMp = 20;
  bool UseEhlo = true;
  QString JelszoKevert;  // as stored
};

EmailFiok EmailFiokOlvasas();

// The computer name for EHLO: trimmed, upper-cased, only "0"-"9" and "A"-"Z" kept.
QString HeloNevKeszites(const QString& szamitogepNev);
// Hungarian accented letters as plain letters.
QString EkezetekNelkul(const QString& szoveg);
