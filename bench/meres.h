#pragma once
// What the benchmarks share: the median time of repeated runs, the printed ratio line,
// reading a statement's rows to the end and a dialog service that waits for nobody.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/db/connection.h"
#include "platform/dialogs/dialogservice.h"

namespace meres {

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds of one run of f, the median of `n` runs; `elotte` runs untimed before each.
inline double ido(int n, const std::function<void(int)>& f, const std::function<void()>& elotte = {}) {
  std::vector<double> t;
  for (int i = 0; i < n; ++i) {
    if (elotte) elotte();
    QElapsedTimer e;
    e.start();
    f(i);
    t.push_back(e.nsecsElapsed() / 1e6);
  }
  return median(t);
}

inline void kiir(const char* nev, double mert, double alap) {
  std::printf("%s: %.2fx (%.2f ms against %.2f ms)\n", nev, mert / alap, mert, alap);
}

// Every row of the statement read (its first column each).
inline void olvas(db::Connection& c, const QString& sql, const QVariantList& ertekek = {}) {
  auto q = c.select(sql, ertekek);
  while (q && q->next()) q->value(0);
}

// Messages go to the error output (information ones too unless told not to), every question
// gets `valasz`, and no window waits for a user.
class Kiiro : public platform::DialogService {
 public:
  explicit Kiiro(platform::Answer valasz = platform::Answer::No, bool informacio = true, bool kerdesek = false)
      : valasz_(valasz), informacio_(informacio), kerdesek_(kerdesek) {}
  void message(platform::MessageKind, const QString& c, const QString& t) override {
    if (informacio_ || c != QStringLiteral("Információ")) std::fprintf(stderr, "%s: %s\n", qPrintable(c), qPrintable(t));
  }
  platform::Answer question(const QString& c, const QString& t, bool, bool) override {
    if (kerdesek_) std::fprintf(stderr, "? %s: %s\n", qPrintable(c), qPrintable(t));
    return valasz_;
  }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString existingDirectory(const QString&, const QString&) override { return {}; }
  std::optional<QColor> color(const QColor&) override { return std::nullopt; }
  int modal(QDialog&) override { return 0; }

 private:
  platform::Answer valasz_;
  bool informacio_, kerdesek_;
};

}  // namespace meres
