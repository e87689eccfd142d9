// Str of 1 million doubles against snprintf("%.7g"), and Val of their texts
// against strtod, in the same build.  The doubles are of two kinds, half
// each: a few significant digits at some scale, as programs hold them, and
// doubles of every binade from 1e-30 to 1e30.  Prints ratios (ours /
// baseline, lower is better).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "benchclock.h"
#include "text/numbertext.h"

using zv::STRING;

namespace {

volatile double sink;

}  // namespace

int main() {
  const size_t n = 1000000;
  std::mt19937_64 random(1);
  std::vector<double> values(n);
  for (size_t i = 0; i < n; i++) {
    if (i % 2) {
      values[i] = double(random() % 100000000) * std::pow(10.0, int(random() % 13) - 6) / 1000;
    } else {
      values[i] = std::ldexp(double(random() >> 11) / 9007199254740992.0, int(random() % 200) - 100);
    }
    if (random() % 4 == 0) values[i] = -values[i];
  }

  const double str = bestRatio(
      [] {},
      [&] {
        size_t total = 0;
        for (double x : values) {
          STRING s = StringStr(x);
          total += size_t(zv::stringLength(s));
          zv::stringUnlock(s);
        }
        sink = double(total);
      },
      [&] {
        size_t total = 0;
        char text[32];
        for (double x : values) total += size_t(std::snprintf(text, sizeof text, "%.7g", x));
        sink = double(total);
      },
      5);
  std::printf("Str of 1M doubles, vs snprintf(\"%%.7g\"): %.2f\n", str);

  std::vector<STRING> texts(n);
  std::vector<std::string> plain(n);
  for (size_t i = 0; i < n; i++) {
    texts[i] = StringStr(values[i]);
    plain[i].assign(zv::stringCView(texts[i]), size_t(zv::stringLength(texts[i])));
  }
  const double val = bestRatio(
      [] {},
      [&] {
        double total = 0;
        for (STRING s : texts) total += StringVal(s);
        sink = total;
      },
      [&] {
        double total = 0;
        for (const std::string& t : plain) total += std::strtod(t.c_str(), nullptr);
        sink = total;
      },
      5);
  std::printf("Val of their Str texts, vs strtod: %.2f\n", val);
  for (STRING s : texts) zv::stringUnlock(s);
  return 0;
}
