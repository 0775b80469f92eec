#pragma once
// What the benchmarks share: the median time of repeated runs, the printed ratio line and
// reading a statement's rows to the end.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/db/connection.h"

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

}  // namespace meres
