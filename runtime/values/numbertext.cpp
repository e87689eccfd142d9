#include "values/numbertext.h"

#include <cmath>
#include <cstdio>

#include "values/localeseparators.h"
#include "values/numberparse.h"

namespace zv {

namespace {
STRING toString(const std::string& text) { return stringMake(text.data(), int32_t(text.size())); }
std::string_view bytesOf(STRING s) { return std::string_view(stringCView(s), size_t(stringLength(s))); }
}  // namespace

std::string fixedOrExponent(double x, bool exponent, int n) {
  if (x == 0) x = 0;  // no negative zero
  if (n < 0) n = 0;
  if (n > 340) n = 340;
  char text[720];
  std::snprintf(text, sizeof text, exponent ? "%.*e" : "%.*f", n, x);
  std::string out = text;
  if (exponent) {
    // "e", the sign, then the exponent's digits without leading zeros beyond two.
    const size_t e = out.find_first_of("eE");
    if (e != std::string::npos && e + 1 < out.size()) {
      size_t digits = e + 1;
      if (out[digits] == '+' || out[digits] == '-') ++digits;
      else out.insert(digits++, 1, '+');
      while (out.size() - digits > 2 && out[digits] == '0') out.erase(digits, 1);
      while (out.size() - digits < 2) out.insert(digits, 1, '0');
      out[e] = 'e';
    }
  }
  return out;
}

std::string strText(double x) {
  if (x == 0) x = 0;
  const double a = std::fabs(x);
  if (x == 0 || (a >= 0.00001 && a <= 1000000)) {
    std::string t = fixedOrExponent(x, false, 7);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  }
  return fixedOrExponent(x, true, 7);
}

double cdblValue(std::string_view text, const std::string& decimal, const std::string& thousands) {
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    if (!thousands.empty() && text.compare(i, thousands.size(), thousands) == 0) {
      i += thousands.size();
    } else if (!decimal.empty() && text.compare(i, decimal.size(), decimal) == 0) {
      plain += '.';
      i += decimal.size();
    } else {
      plain += text[i++];
    }
  }
  return parseVal(plain);
}

}  // namespace zv

using namespace zv;

extern "C" STRING StringStr(double x) { return toString(strText(x)); }

extern "C" STRING runCStr(double x) {
  std::string t = strText(x);
  const size_t point = t.find('.');
  if (point != std::string::npos) t.replace(point, 1, localeDecimalSeparator());
  return toString(t);
}

extern "C" double StringVal(STRING text) { return parseVal(bytesOf(text)); }

extern "C" double runCDbl(STRING text) {
  return cdblValue(bytesOf(text), localeDecimalSeparator(), localeThousandsSeparator());
}
