/*
 * Keeps a process-wide map from window names to opener functions, and a list of the widgets that
 * open them. Registering or removing an opener goes through one function, which then enables or
 * disables the widgets bound to that name, so an entry may be bound before or after its opener is
 * registered. Plain openers are wrapped into the parameterised form, and all opening runs through
 * one lookup whose valid or invalid result tells whether an opener was found. The remaining
 * functions search the visible top-level windows for one that is already open.
 */
#include "core/ui/ablaknyitok.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "core/common.h"

namespace {
struct Bejegyzes {
  // Turns null when the widget is destroyed; allapotFrissites drops such entries before it touches
  // the rest.
  QPointer<QWidget> widget;
  QString nev;
};

QHash<QString, ParameteresAblakNyito>& nyitok() {
  static QHash<QString, ParameteresAblakNyito> h;
  return h;
}

QList<Bejegyzes>& bejegyzesek() {
  static QList<Bejegyzes> l;
  return l;
}

void allapotFrissites(const QString& nev) {
  auto& l = bejegyzesek();
  l.removeIf([](const Bejegyzes& b) { return b.widget.isNull(); });
  for (const Bejegyzes& b : l)
    if (b.nev == nev) b.widget->setEnabled(AblakNyitoVan(nev));
}

// A label entry opens its window on a left click.
class KattintasSzuro : public QObject {
 public:
  // The widget is the filter's parent, so the filter is deleted together with it.
  KattintasSzuro(QWidget* w, const QString& nev) : QObject(w), nev_(nev) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      auto* w = static_cast<QWidget*>(o);
      if (w->isEnabled()) AblakMegnyitas(nev_, w->window());
      return true;
    }
    return false;
  }

 private:
  QString nev_;
};
}  // namespace

void ParameteresAblakNyitoRegisztral(const QString& nev, ParameteresAblakNyito nyito) {
  if (nyito)
    nyitok().insert(nev, std::move(nyito));
  else
    nyitok().remove(nev);
  allapotFrissites(nev);
}

void AblakNyitoRegisztral(const QString& nev, AblakNyito nyito) {
  if (!nyito) return ParameteresAblakNyitoRegisztral(nev, nullptr);
  ParameteresAblakNyitoRegisztral(nev, [nyito = std::move(nyito)](QWidget* parent, const QVariantList&) {
    nyito(parent);
    // A plain opener has no result, so a valid value stands in for it and AblakMegnyitas can
    // answer true.
    return QVariant(true);
  });
}

bool AblakNyitoVan(const QString& nev) { return nyitok().contains(nev); }

QStringList AblakNyitoNevek() {
  QStringList nevek = nyitok().keys();
  nevek.sort();
  return nevek;
}

QVariant ParameteresAblakMegnyitas(const QString& nev, QWidget* parent, const QVariantList& parameterek) {
  const auto it = nyitok().constFind(nev);
  if (it == nyitok().constEnd()) return QVariant();
  // A copy: the opener may register or remove openers while its window is open.
  const ParameteresAblakNyito nyito = it.value();
  const QVariant v = nyito(parent, parameterek);
  // An invalid QVariant is kept for "no opener": an opener that ran and gave no result is reported
  // as true.
  return v.isValid() ? v : QVariant(true);
}

bool AblakMegnyitas(const QString& nev, QWidget* parent) { return ParameteresAblakMegnyitas(nev, parent, {}).isValid(); }

void AblakBejegyzes(QWidget* bejegyzes, const QString& nev) {
  if (!bejegyzes) return;
  bejegyzesek().append({bejegyzes, nev});
  if (auto* gomb = qobject_cast<QAbstractButton*>(bejegyzes))
    QObject::connect(gomb, &QAbstractButton::clicked, gomb, [gomb, nev] { AblakMegnyitas(nev, gomb->window()); });
  else
    bejegyzes->installEventFilter(new KattintasSzuro(bejegyzes, nev));
  // An entry bound before its opener is registered starts disabled; allapotFrissites enables it
  // later.
  bejegyzes->setEnabled(AblakNyitoVan(nev));
}

QWidget* NyitottAblak(const QStringList& nevek) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && nevek.contains(w->objectName())) return w;
  return nullptr;
}

bool HatterbenNyitva(const QStringList& nevek) {
  QWidget* w = NyitottAblak(nevek);
  if (!w) return false;
  HatterbenNyitvaFigyelmeztetes(w->windowTitle());
  return true;
}

void HatterbenNyitvaFigyelmeztetes(const QString& ablakCim) {
  Figyelmeztetes(QStringLiteral("Ez a funkció jelenleg nem használható, mert a(z) \"%1\" ablak a háttérben nyitva van!").arg(ablakCim));
}
