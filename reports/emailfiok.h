#pragma once
// The outgoing-mail account of the current user for the current company: values of the user's
// settings section "E-mail", each name followed by " CEG" and the company id.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

class QLineEdit;

// One address: longer than 5 characters, an "@" after the first character, none of "..", ",",
// ".@", "@-", "@@", ".-" or a blank, and nothing that could break a mail command.
bool EmailCimFormaOk(const QString& cim);
// The address check of a recipient, copy or blind-copy field: blanks removed, ";" and "," become
// ", ", the field shows that form, and every address must pass. An empty field is valid. On
// failure the field gets the focus and the warning is shown. `lista` gets the addresses.
bool EmailCimEllenorzesOk(QLineEdit* mezo, QStringList* lista);

class QTextEdit;
// The default look of a new mail body (font, size, colour, bold, italic of the user's settings)
// as the editor's default font and the format of what is typed.
void AlapStilusBetoltese(QTextEdit* szerkeszto);
// Stores the look of the body's first character as the default of the next mail.
void AlapStilusMentese(QTextEdit* szerkeszto);

// The macros a template may hold, with the captions of the macro menu.
const QList<QPair<QString, QString>>& MakroLista();
