#pragma once
// The registry of window openers: every subsystem registers, at start-up, a function that opens
// each of its windows under a name; the main window's entries look the name up. So the main
// window (in core) opens windows of libraries that link core without including them. An entry
// whose opener is not registered stays disabled.
#include <QString>
#include <functional>

class QWidget;

// Opens the window (modal or not, as the window decides); parent is the calling window.
using AblakNyito = std::function<void(QWidget* parent)>;

// Registers (or replaces) the opener of a window name; an empty function removes it.
void AblakNyitoRegisztral(const QString& nev, AblakNyito nyito);
bool AblakNyitoVan(const QString& nev);
// Opens the named window; false when no opener is registered under the name.
bool AblakMegnyitas(const QString& nev, QWidget* parent = nullptr);

// Binds a main-window entry (a button, or a label clicked as a link) to a window name: the entry
// is enabled only while the name has an opener, and a click opens the window.
void AblakBejegyzes(QWidget* bejegyzes, const QString& nev);
