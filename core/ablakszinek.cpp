/*
 * Applies the session's colour and Enter preferences to windows: one function converts the stored
 * colours for the frame, the other recognises the Enter key.
 */
#include "core/ablakszinek.h"

#include <QKeyEvent>

#include "core/mainform_state.h"
#include "platform/widgets/ablakkeret.h"

void AblakKeretSzinek(AblakKeret& keret) {
  const TMainFormState& m = Munkamenet();
  keret.Szinek({WindowsSzin(m.SzinAblak), WindowsSzin(m.SzinFejlec), WindowsSzin(m.SzinFejlecSzoveg),
                WindowsSzin(m.SzinKiemeles), WindowsSzin(m.SzinGombsav), WindowsSzin(m.SzinGomb)});
}

bool EnterNavigacioBillentyu(QEvent* e) {
  // The type test comes first because the cast below is valid only for key events.
  if (e->type() != QEvent::KeyPress || !Munkamenet().EnterNavigacio) return false;
  const int k = static_cast<QKeyEvent*>(e)->key();
  return k == Qt::Key_Return || k == Qt::Key_Enter;
}
