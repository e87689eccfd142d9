// Format with arbitrary patterns and values: the first 8 bytes are the
// double, the rest the pattern.  Whatever the pattern (thousands of
// decimals, escapes at the end, stray sections), the text stays within a
// bound set by the pattern's length; and the plain patterns "0...0.0...0"
// and "Scientific" read back to the value within the decimals they show.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/numberparse.h"
#include "text/numbertext.h"

namespace {

// Whatever a pattern character can bring out: a digit and a separator, the
// point, or an exponent; plus the integer digits of the largest double,
// which the first placeholder brings out at once, each with a separator.
size_t mostText(std::string_view pattern, const std::string& decimal, const std::string& thousands) {
  return pattern.size() * (1 + thousands.size() + decimal.size() + 8) + 310 * (1 + thousands.size()) + 8;
}

void checkPlainPattern(double x, int whole, int decimals) {
  if (!std::isfinite(x) || std::fabs(x) >= 1e15) return;
  std::string pattern(size_t(whole), '0');
  if (decimals > 0) pattern += "." + std::string(size_t(decimals), '0');
  const double back = zv::parseVal(zv::formatNumber(x, pattern, ".", ","));
  if (!(std::fabs(back - std::fabs(x)) <= 0.5000001 * std::pow(10.0, -decimals) + std::fabs(x) * 1e-15)) std::abort();

  // "Scientific" shows 6 of the 7 decimals it formats: the last one shown
  // may be short by up to one.
  const double sci = zv::parseVal(zv::formatNumber(x, "Scientific", ".", ","));
  if (!(std::fabs(sci - x) <= std::fabs(x) * 1.000001e-6 + 4.95e-324)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  const std::string_view pattern(reinterpret_cast<const char*>(data) + sizeof x, size - sizeof x);
  static const std::string separators[][2] = {{".", ","}, {",", "."}, {",", ""}, {"\xA5", "'  "}};
  for (const auto& s : separators) {
    const std::string text = zv::formatNumber(x, pattern, s[0], s[1]);
    if (text.size() > mostText(pattern, s[0], s[1])) std::abort();
  }
  checkPlainPattern(x, size > 8 ? 1 + data[8] % 11 : 1, size > 9 ? data[9] % 12 : 0);
  return 0;
}
