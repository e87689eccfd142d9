// Val on arbitrary bytes: never a NaN; a radix form gives a 32-bit integer;
// a decimal text gives exactly what the C library's correctly rounded
// strtod gives, wherever strtod's wider grammar (hexadecimal, "inf", "nan")
// cannot apply; and Val(Str(x)) stays within Str's 7 decimals of x.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/numberparse.h"
#include "text/numbertext.h"

namespace {

void checkText(std::string_view text) {
  const double v = zv::parseVal(text);
  if (std::isnan(v)) std::abort();
  if (text.size() >= 2 && text[0] == '&') {
    if (v != std::trunc(v) || v < -2147483648.0 || v > 2147483647.0) std::abort();
    return;
  }
  const std::string plain(text.substr(0, text.find('\0')));
  if (plain.find_first_of("xXiInNpP") != std::string::npos) return;
  const double expected = std::strtod(plain.c_str(), nullptr);
  if (std::memcmp(&v, &expected, sizeof v) != 0) std::abort();  // bits, so that -0 counts
}

void checkRoundTrip(double x) {
  if (!std::isfinite(x)) return;
  const std::string text = zv::strText(x);
  const double back = zv::parseVal(text);
  const bool exponent = text.find('e') != std::string::npos;
  const double slack = exponent ? std::fabs(x) * 5.0000001e-8 + 4.95e-324 : 0.50000001e-7 + std::fabs(x) * 1e-15;
  if (!(std::fabs(back - x) <= slack)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    checkRoundTrip(x);
  }
  return 0;
}
