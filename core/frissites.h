#pragma once
// The update check and the remote system messages: the information file "!fajlinfo.txt" of the
// maker's update site is downloaded with webget, its version line offers a newer build, its
// system messages are shown to the builds and companies they name. An accepted update package
// is downloaded beside its detached signature and handed to the system's package installer
// only when the signature verifies against the maker's public key.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// What the check needs of the running program; the defaults are the real ones.
struct FrissitesKornyezet {
  QString programUtvonal;  // the program folder: webget lies in its SSL sub-folder
  int programBuild = 0;
  // Reads a company setting (BeallitasOlvas).
  std::function<QString(const QString& kulcs, const QString& alapertek)> cegBeallitas;
  // Opens a web page (default: WebOldalMegnyitas, the program's viewer).
  std::function<bool(const QUrl&)> megnyito;
  // Starts the installer without waiting for it (QProcess::startDetached).
  std::function<bool(const QString& program, const QStringList& argumentumok)> inditas;
};

// The environment of the running program: program folder and build from the session state.
FrissitesKornyezet ProgramFrissitesKornyezet();

enum class FrissitesEredmeny { Kesz, Sikertelen, TelepitoIndult };

// csendes: no "up to date" box and no failure question (start-up); frissites and uzenetek
// switch the two kinds of content on. TelepitoIndult: the caller ends the program.
FrissitesEredmeny FrissitesKereses(const FrissitesKornyezet& k, bool csendes, bool frissites, bool uzenetek);

// Opens the download page of the maker's web site.
void VerzioLetoltoOldalMegnyitasa(const FrissitesKornyezet& k);

// Machine settings (section "Frissítés"), with the maker's addresses as defaults.
QString FrissitesiWebhely();  // the update folder: "!fajlinfo.txt" and the packages lie in it
QString GyartoHonlap();       // the maker's web site

// The name of the package of a version: "brenvik_frissites_3_0_0_1001.deb".
QString FrissitesCsomagNev(const QString& verzio);
