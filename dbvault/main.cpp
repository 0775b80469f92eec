// dbvault: the unattended backup of every database of the installation (see dbvault.h).
#include <QCoreApplication>

#include "dbvault/dbvault.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  int rc;
  {
    TMainForm run;
    rc = run.FormCreate(args);
  }
  return rc;
}
