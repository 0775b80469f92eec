#pragma once
// The openers of the partner windows: the register from the main window and the picker that
// other windows call.
#include <QString>
#include <QVariantMap>

class QWidget;

void PartnerAblakokRegisztralasa();

// The picker: the register opened for a choice. `aktualisId` is the caller's partner (0: none),
// `keresoszoveg` the text the user typed (may be empty), `nev` the caller's partner name (used
// when there is no id). The chosen row's fields by upper-case column name ("ID", "SZLANEV",
// ...); empty when nothing was chosen or the register is already open.
QVariantMap PartnerValasztas(QWidget* szulo, int aktualisId, const QString& keresoszoveg = QString(),
                             const QString& nev = QString());
