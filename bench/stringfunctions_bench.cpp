// The text functions where compiled code spends its time, against a baseline
// measured in the same run: InStrB on a 10 MB text with a 32-byte needle
// against std::string_view::find, and the split of a 1 MB message of 10,000
// fields (CountFields, then NthField for 1 to n) against one linear scan of
// the message that finds every field.  Prints ratios (ours / baseline,
// lower is better).
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "benchclock.h"
#include "text/textfunctions.h"

using zv::STRING;

namespace {

volatile size_t sink;


}  // namespace

int main() {
  std::mt19937 random(1);
  std::string text(10 << 20, ' ');
  for (char& c : text) c = char('a' + random() % 26);
  const std::string needle = text.substr(text.size() - 40, 32);
  STRING s = zv::stringMake(text.data(), int32_t(text.size()));
  STRING f = zv::stringMake(needle.data(), int32_t(needle.size()));
  const std::string_view view(text);
  const double inStrB = bestRatio([] {}, [&] { sink = size_t(StringInStrB(1, s, f)); },
                              [&] { sink = view.find(needle); }, 15);
  std::printf("InStrB, 10 MB text, 32-byte needle, vs string_view::find: %.2f\n", inStrB);

  std::string message;
  for (int i = 0; message.size() < (1 << 20) - 200; i++) {
    message += std::to_string(i) + ":" + std::string(90 + random() % 20, char('a' + i % 26));
    message += '\t';
  }
  message.resize(1 << 20);
  STRING m = zv::stringMake(message.data(), int32_t(message.size()));
  STRING tab = zv::stringMake("\t", 1);
  const double split = bestRatio(
      [] {},
      [&] {
        const int32_t n = StringCountFields(m, tab);
        size_t total = 0;
        for (int32_t i = 1; i <= n; i++) {
          STRING field = StringNthField(m, tab, i);
          total += size_t(zv::stringLength(field));
          zv::stringUnlock(field);
        }
        sink = total;
      },
      [&] {
        // every field's start and length, byte by byte
        size_t total = 0, start = 0, fields = 0;
        const char* p = message.data();
        for (size_t i = 0; i < message.size(); i++) {
          if (p[i] != '\t') continue;
          total += i - start;
          start = i + 1;
          fields++;
        }
        sink = total + (message.size() - start) + fields;
      },
      9);
  std::printf("CountFields + NthField 1..n, 1 MB message, %d fields, vs one linear scan: %.2f\n",
              int(StringCountFields(m, tab)), split);
  for (STRING x : {s, f, m, tab}) zv::stringUnlock(x);
  zv::forgetFieldPosition();
  return 0;
}
