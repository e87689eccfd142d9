// What the benchmarks share: the clock, and the best-of-runs ratio.
#pragma once
#include "base/platform.h"

inline double now() { return zv::sys::preciseSeconds(); }

// Ours over the baseline, each the best of several runs taken in turns so
// that a busy moment of the shared machine falls on both sides alike; fill
// runs before each turn, untimed.
template <class Fill, class Ours, class Theirs>
double bestRatio(Fill&& fill, Ours&& ours, Theirs&& theirs, int runs) {
  double a = 1e9, b = 1e9;
  for (int run = 0; run < runs; run++) {
    fill();
    double t0 = now();
    ours();
    const double ta = now() - t0;
    t0 = now();
    theirs();
    const double tb = now() - t0;
    if (ta < a) a = ta;
    if (tb < b) b = tb;
  }
  return a / b;
}
