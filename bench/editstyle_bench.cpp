// TextStyleData of a 100 KB text with 1,000 style runs against a 10 KB text
// with the same 1,000 runs, both ways (encode and decode), over a text that
// answers format questions as a rich-edit control does, scanning the range
// asked about.  Prints the ratio (lower is better; the goal is at most 2:
// the work follows the runs, not the characters).
#include <cstdio>
#include <string>
#include <vector>

#include "benchclock.h"
#include "controls/editstyle.h"

using namespace zv;

namespace {

// One format per run, kept as run boundaries: asking about a range costs a
// look-up of its two ends, as a control's run list does.
struct RunText : CharFormatSource, CharFormatSink {
  RunText(int32_t length, int32_t runs) : length_(length) {
    for (int32_t r = 0; r < runs; ++r) {
      CharFormat f;
      copyFaceName(f.face, r % 3 ? "Arial" : "MS Sans Serif");
      f.bold = r % 2;
      f.red = uint8_t(r * 7);
      f.heightTwips = (9 + r % 5) * kTwipsPerPixel;
      formats.push_back(f);
      starts.push_back(int32_t(int64_t(length) * r / runs));
    }
  }
  int32_t runOf(int32_t i) const {
    int32_t lo = 0, hi = int32_t(starts.size()) - 1;
    while (lo < hi) {
      const int32_t mid = (lo + hi + 1) / 2;
      if (starts[size_t(mid)] <= i) lo = mid;
      else hi = mid - 1;
    }
    return lo;
  }
  int32_t length() override { return length_; }
  bool uniformFormat(int32_t start, int32_t end, CharFormat& f) override {
    const int32_t r = runOf(start);
    if (runOf(end - 1) != r) return false;
    f = formats[size_t(r)];
    return true;
  }
  void apply(int32_t, int32_t, const CharFormat&) override { ++applied; }
  int32_t length_;
  std::vector<CharFormat> formats;
  std::vector<int32_t> starts;
  int applied = 0;
};

double roundTrip(RunText& text) {
  const double t0 = now();
  const std::string data = encodeStyleData(text);
  decodeStyleData(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), text.length(), text);
  return now() - t0;
}

}  // namespace

int main() {
  RunText large(100 * 1024, 1000), small(10 * 1024, 1000);
  double a = 1e9, b = 1e9;
  for (int run = 0; run < 5; ++run) {
    a = std::min(a, roundTrip(large));
    b = std::min(b, roundTrip(small));
  }
  std::printf("TextStyleData, 100 KB against 10 KB with 1,000 runs: %.2f (goal <= 2)\n", a / b);
  return 0;
}
