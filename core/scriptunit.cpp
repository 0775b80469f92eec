/*
 * Reads SQL scripts by name from the resources built into the program and returns them as lines.
 */
#include "core/scriptunit.h"

#include <QDir>
#include <QFile>

// Registers the resource explicitly; called from the constructor and from SzkriptNevek, which
// needs no instance.
static void ScriptEroforrasok() { Q_INIT_RESOURCE(scripts); }

TScriptForm::TScriptForm(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("ScriptForm"));
  ScriptEroforrasok();
}

QStringList TScriptForm::Szkript(const QString& nev) const {
  QFile f(QStringLiteral(":/scripts/") + nev + QStringLiteral(".sql"));
  // A name with "/" is refused, so it cannot point outside the scripts folder.
  if (nev.isEmpty() || nev.contains('/') || !f.open(QIODevice::ReadOnly)) return {};
  QString s = QString::fromUtf8(f.readAll());
  s.remove('\r');
  QStringList sorok = s.split('\n');
  // A final line break would give an extra empty line: "A\nGO\n" yields "A" and "GO".
  if (!sorok.isEmpty() && sorok.last().isEmpty()) sorok.removeLast();
  return sorok;
}

QStringList TScriptForm::SzkriptNevek() {
  ScriptEroforrasok();
  QStringList nevek;
  // The ".sql" ending is cut off, so each name can be passed to Szkript as it is.
  for (const QString& f : QDir(QStringLiteral(":/scripts")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    nevek << f.chopped(4);
  return nevek;
}

TScriptForm& ScriptForm() {
  static TScriptForm sf;
  return sf;
}
