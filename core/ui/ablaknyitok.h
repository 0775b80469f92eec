#pragma once
// The registry of window openers: every subsystem registers, at start-up, a function that opens
// each of its windows under a name; the main window's entries look the name up. So the main
// window (in core) opens windows of libraries that link core without including them. An entry
// whose opener is not registered stays disabled.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QWidget;

// Opens the window (modal or not, as the window decides); parent is the calling window.
using AblakNyito = std::function<void(QWidget* parent)>;

// An opener that takes arguments from its caller (the product register's mode and condition, the
// invoice register's first filter, the chart's kind, the e-mail window's fields) and may answer
// with a result (the e-mail window: whether it was sent).
using ParameteresAblakNyito = std::function<QVariant(QWidget* parent, const QVariantList& parameterek)>;

// Registers (or replaces) the opener of a window name; an empty function removes it.
void AblakNyitoRegisztral(const QString& nev, AblakNyito nyito);
void ParameteresAblakNyitoRegisztral(const QString& nev, ParameteresAblakNyito nyito);
bool AblakNyitoVan(const QString& nev);
// The names that have an opener, in alphabetical order.
QStringList AblakNyitoNevek();
// Opens the named window; false when no opener is registered under the name.
bool AblakMegnyitas(const QString& nev, QWidget* parent = nullptr);
// Opens the named window with arguments; an invalid QVariant when no opener is registered.
QVariant ParameteresAblakMegnyitas(const QString& nev, QWidget* parent, const QVariantList& parameterek);

// Binds a main-window entry (a button, or a label clicked as a link) to a window name: the entry
// is enabled only while the name has an opener, and a click opens the window.
void AblakBejegyzes(QWidget* bejegyzes, const QString& nev);

// A window that may stand open only once: the visible top-level window of one of these object
// names, nullptr when none is open.
QWidget* NyitottAblak(const QStringList& nevek);
// The same, with the warning naming the open window ("... ablak a háttérben nyitva van!"): true
// when one is open and the caller must not go on.
bool HatterbenNyitva(const QStringList& nevek);
// The warning alone, for a window found another way (its caption).
void HatterbenNyitvaFigyelmeztetes(const QString& ablakCim);
