#pragma once
// The openers of the partner windows: the register from the main window and the picker that
// other windows call.
#include <QString>
#include <QVariantMap>

class QWidget;

void PartnerAblakokRegisztralasa();

// The partner editor's opener name; its arguments are (calling window's name, partner id (0: a
// new partner), partner to copy (0: none), typed text for a new partner's name), its answer the
// saved partner's id (0: nothing saved).
inline constexpr char kPartnerszerk[] = "PartnerszerkForm";
int PartnerSzerkesztes(QWidget* szulo, const QString& hivoAblak, int partnerId, int masolandoId = 0,
                       const QString& keresoszoveg = QString());

// The picker: the register opened for a choice. `aktualisId` is the caller's partner (0: none),
// `keresoszoveg` the text the user typed (may be empty), `nev` the caller's partner name (used
// when there is no id). The chosen row's fields by upper-case column name ("ID", "SZLANEV",
// ...); empty when nothing was chosen or the register is already open.
QVariantMap PartnerValasztas(QWidget* szulo, int aktualisId, const QString& keresoszoveg = QString(),
                             const QString& nev = QString());
