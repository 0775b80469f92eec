#pragma once
// One entry of a check-list filter group and the array behind a check list. The filter
// machinery of the invoice filters will own these records; the online-reporting module fills
// its state list with them until then.
#include <QList>
#include <QString>

struct TSzuresCsopRecord {
  QString Ertek;    // value compared in SQL ("NULL" for a NULL column)
  QString Felirat;  // caption shown in the check list
  bool Bejelolt = false;
};

// Index i of the array belongs to item i of the check list it was filled into.
using TSzuresCsopArray = QList<TSzuresCsopRecord>;
