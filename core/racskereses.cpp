/*
 * Keeps a grid's sort state in two strings the caller owns, the sort column and "ASC" or "DESC";
 * the functions change these and the search widgets, and leave re-sorting the list to the caller.
 */
#include "core/racskereses.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/widgets/registergrid.h"

void RendezesValtas(const QString& mezo, QString& rendezoMezo, QString& irany) {
  if (mezo.compare(rendezoMezo, Qt::CaseInsensitive) == 0) {
    // A direction other than "ASC", an empty one included, becomes "ASC".
    irany = irany == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
  } else {
    rendezoMezo = mezo.toUpper();
    irany = QStringLiteral("ASC");
  }
}

bool KeresesKezdete(RegisterGrid& racs, QLineEdit& mezo, QLabel& cimke, QString& rendezoMezo, QString& irany) {
  const QString oszlop = racs.AktualisMezo();
  if (oszlop.isEmpty()) return false;
  const QString felirat = racs.Modell()->headerData(racs.MezoOszlop(oszlop), Qt::Horizontal).toString();
  mezo.setReadOnly(false);
  cimke.setText(QStringLiteral("(Keresés ") + felirat + QStringLiteral(" szerint.)"));
  // Already the sort column: the direction is kept, so a descending list stays descending.
  if (oszlop.compare(rendezoMezo, Qt::CaseInsensitive) == 0) return false;
  rendezoMezo = oszlop.toUpper();
  irany = QStringLiteral("ASC");
  return true;
}

void KeresesVege(RegisterGrid& racs, QLineEdit& mezo, QLabel& cimke, const QString& tipp) {
  mezo.clear();
  cimke.setText(tipp);
  racs.setFocus();
}
