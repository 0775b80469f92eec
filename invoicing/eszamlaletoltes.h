#pragma once
// The PDF of an electronic invoice, fetched from the e-invoice service through webget: into a
// file the user chooses, or silently into the mail folder as an attachment.
#include <QDate>
#include <QString>
#include <functional>

// The address of the e-invoice service (machine setting "E-számla", "Szolgáltatás címe").
QString EszamlaSzolgaltatasCime();
// A name the service gave: a plain file name, never a path ("..", "/", "\" and control
// characters are refused).
bool EszamlaFajlnevRendben(const QString& fajlnev);
// The download page of a stored file; the name is percent-encoded.
QString EszamlaLetoltesiCim(const QString& fajlnev, const QDate& kelt);
// Runs webget for the file into `cel` (an earlier file there is removed first); true when the
// file is there afterwards.
bool EszamlaFajlLetoltes(const QString& fajlnev, const QDate& kelt, const QString& cel);

// The stored invoice's PDF. For mail the file goes to `mappa` (else "Force temp path", else the
// temporary folder) and its path into the session's last PDF; otherwise the user chooses it.
bool EszamlaPDFLetoltes(int szamlaId, bool levelhez, const QString& mappa);

// Opens a downloaded file with the desktop's program (replaceable in tests).
using EszamlaMegnyito = std::function<bool(const QString&)>;
EszamlaMegnyito EszamlaMegnyitoCsere(EszamlaMegnyito uj);
