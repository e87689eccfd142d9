// The string work that images do all the time, against the same sequence
// with std::string, on texts of 8, 64 and 1,000 bytes; and the locale
// comparison against a direct CompareStringA call.  Prints ratios (ours /
// baseline, lower is better).
#include <windows.h>

#include <cstdio>
#include <string>

#include "benchclock.h"
#include "text/string.h"

using zv::STRING;

namespace {

volatile size_t sink;


// make two, join them, cut three pieces, lend one out, free everything.
void runtimeMix(const char* text, int32_t n, int iterations) {
  size_t total = 0;
  for (int i = 0; i < iterations; i++) {
    STRING a = zv::stringMake(text, n);
    STRING b = zv::stringMake(text, n);
    STRING joined = RuntimeAddString(a, b);
    STRING left = zv::stringLeft(joined, n / 2);
    STRING middle = zv::stringMiddle(joined, n / 4, n);
    STRING right = zv::stringRight(joined, n / 2);
    RuntimeLockString(middle);
    total += size_t(zv::stringLength(left) + zv::stringLength(middle) + zv::stringLength(right));
    RuntimeUnlockString(middle);
    for (STRING s : {a, b, joined, left, middle, right}) RuntimeUnlockString(s);
  }
  sink = total;
}

// A borrowed std::string costs nothing to lend, so the lend is left out.
void stdMix(const char* text, size_t n, int iterations) {
  size_t total = 0;
  for (int i = 0; i < iterations; i++) {
    std::string a(text, n);
    std::string b(text, n);
    std::string joined = a + b;
    std::string left = joined.substr(0, n / 2);
    std::string middle = joined.substr(n / 4, n);
    std::string right = joined.substr(joined.size() - n / 2);
    total += left.size() + middle.size() + right.size();
  }
  sink = total;
}

}  // namespace

int main() {
  std::printf("string_bench (ratio = zvrt / baseline; lower is better)\n");
  const std::string source(1000, 'k');
  for (int32_t n : {8, 64, 1000}) {
    const int iterations = n < 100 ? 200000 : 50000;
    const double r = bestRatio([] {}, [&] { runtimeMix(source.data(), n, iterations); },
                               [&] { stdMix(source.data(), size_t(n), iterations); }, 9);
    std::printf("  mix of %4d bytes vs std::string:        %.2f\n", int(n), r);
  }
  for (int32_t n : {8, 64, 1000}) {
    std::string x(size_t(n), 'a'), y(size_t(n), 'A');
    y.back() = 'b';
    STRING a = zv::stringMake(x.data(), n), b = zv::stringMake(y.data(), n);
    const int iterations = n < 100 ? 200000 : 20000;
    const double r = bestRatio(
        [] {},
        [&] {
          int32_t total = 0;
          for (int i = 0; i < iterations; i++) total += RuntimeStringCompare(a, b);
          sink = size_t(total);
        },
        [&] {
          int total = 0;
          for (int i = 0; i < iterations; i++)
            total += CompareStringA(0x400, NORM_IGNORECASE, x.data(), n, y.data(), n);
          sink = size_t(total);
        },
        9);
    std::printf("  compare of %4d bytes vs CompareStringA: %.2f\n", int(n), r);
    RuntimeUnlockString(a);
    RuntimeUnlockString(b);
  }
  return 0;
}
