#pragma once
// The holder of every SQL script of the program. The scripts are text resources of the
// program (core/scripts/*.sql), written once in the dialect both engines share and split into
// batches by "GO" lines, as SQLSzkriptFuttatas runs them.
#include <QObject>
#include <QString>
#include <QStringList>

class TScriptForm : public QObject {
  Q_OBJECT

 public:
  explicit TScriptForm(QObject* parent = nullptr);

  // Scratch lines filled at run time (the "Build" row of a company database).
  QStringList CommonSQLMemo;

  // The lines of the named script ("CreateTableUgyfel"); empty when the program has none.
  QStringList Szkript(const QString& nev) const;
  // Names of every script the program holds.
  static QStringList SzkriptNevek();
};

// The one script holder of the run (created on first use).
TScriptForm& ScriptForm();
