#include "text/numberparse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zv {

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

double radixValue(std::string_view digits, int radix) {
  uint32_t v = 0;
  for (char c : digits) {
    const int d = digitValue(c);
    if (d < radix) v = v * uint32_t(radix) + uint32_t(d);
  }
  return double(int32_t(v));
}

// Whether a decimal number too large or too small for a double lies above
// 1: the place of its first significant digit, plus its exponent.  Only
// called for texts that the conversion found out of range, so the answer
// is never close.
bool beyondOne(std::string_view mantissa, std::string_view exponent) {
  size_t i = 0;
  while (i < mantissa.size() && mantissa[i] == '0') ++i;
  long place = 0;  // the first significant digit stands for 10^(place - 1)
  while (i < mantissa.size() && isDigit(mantissa[i])) ++i, ++place;
  if (place == 0 && i < mantissa.size()) {  // at the point: count the zeros after it
    for (++i; i < mantissa.size() && mantissa[i] == '0'; ++i) --place;
  }
  size_t k = 0;
  const bool down = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) k = 1;
  long power = 0;
  for (; k < exponent.size(); ++k) power = std::min(power * 10 + (exponent[k] - '0'), 100000000L);
  return place + (down ? -power : power) > 0;
}

}  // namespace

// The decimal grammar is read here, not by strtod or scanf, which would also
// take hexadecimal numbers, "inf" and "nan"; the C++ library then turns the
// digits into the nearest double, exactly and without a locale.
double parseVal(std::string_view text) {
  if (text.size() >= 2 && text[0] == '&') {
    switch (text[1]) {
      case 'B': case 'b': return radixValue(text.substr(2), 2);
      case 'H': case 'h': return radixValue(text.substr(2), 16);
      case 'O': case 'o': return radixValue(text.substr(2), 8);
      default: return 0;
    }
  }
  const char* p = text.data();
  const size_t n = std::min(text.find('\0'), text.size());  // the text ends at a zero byte
  size_t i = 0;
  while (i < n && (p[i] == ' ' || (p[i] >= '\t' && p[i] <= '\r'))) ++i;
  const bool negative = i < n && p[i] == '-';
  if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
  const size_t start = i;
  size_t digits = 0;
  while (i < n && isDigit(p[i])) ++i, ++digits;
  if (i < n && p[i] == '.') {
    ++i;
    while (i < n && isDigit(p[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  const size_t mantissaEnd = i;
  if (i < n && (p[i] == 'e' || p[i] == 'E')) {
    size_t k = i + 1;
    if (k < n && (p[k] == '+' || p[k] == '-')) ++k;
    if (k < n && isDigit(p[k])) {
      while (k < n && isDigit(p[k])) ++k;
      i = k;
    }
  }
  double v = 0;
  if (std::from_chars(p + start, p + i, v).ec == std::errc::result_out_of_range) {
    const std::string_view exponent = i > mantissaEnd ? text.substr(mantissaEnd + 1, i - mantissaEnd - 1) : std::string_view();
    v = beyondOne(text.substr(start, mantissaEnd - start), exponent) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -v : v;
}

int32_t doubleToInt32(double value) {
  if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0) return INT32_MIN;
  return int32_t(value);
}

}  // namespace zv
