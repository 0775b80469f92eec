#pragma once
// The bulk changes of the partner and product registers, for the administrator: every row of
// the list deleted (the referenced ones hidden instead) or every hidden row of the list made
// active again. One transaction each; the row versions rise so that an open editor notices.
#include <QString>

class TListaAblak;

struct TomegesMuveletTabla {
  QString tabla;        // "ugyfel", "termek"
  QString lista;        // the working table of the list (its ID column)
  QString egyes;        // "partnert", "terméket" (what is deleted, in the question)
  QString tobbes;       // "partnerek", "termékek"
  QString egyesAktiv;   // "partner", "termék" (in the reactivation question)
  QString hivatkozott;  // condition of the rows kept because documents refer to them: "id in (...) or ..."
};

// False when the user is not the administrator, said no, or the change failed (after the message).
bool TomegesTorles(TListaAblak& ablak, const TomegesMuveletTabla& t);
bool TomegesVisszaaktivalas(TListaAblak& ablak, const TomegesMuveletTabla& t);
