/*
 * Turns text into a double the way Val reads it: &B, &H and &O radix prefixes, a fast path for
 * short signed integers, and otherwise a leading decimal number with an optional exponent, handed
 * to strtod. Leading whitespace is skipped, anything after the number is ignored, and text with no
 * digits gives 0. doubleToInt32 truncates toward zero, and NaN or values outside the int32 range
 * give INT32_MIN.
 */
#include "values/numberparse.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace zv {

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // 99 is at least every radix, so any other character is skipped by the test d < radix.
  return 99;
}

}  // namespace

double parseVal(std::string_view text) {
  if (text.size() >= 2 && text[0] == '&') {
    int radix;
    switch (text[1]) {
      case 'B': case 'b': radix = 2; break;
      case 'H': case 'h': radix = 16; break;
      case 'O': case 'o': radix = 8; break;
      default: return 0;
    }
    uint32_t v = 0;
    for (char c : text.substr(2)) {
      if (c == '\0') break;
      int d = digitValue(c);
      // Invalid characters are skipped rather than ending the number, so "&H1G2" reads as 0x12;
      // the sum wraps in 32 bits and is then read as signed, so "&HFFFFFFFF" gives -1.
      if (d < radix) v = v * uint32_t(radix) + uint32_t(d);
    }
    return double(int32_t(v));
  }
  // Short plain integers, the common case, need no copy and no strtod.
  if (!text.empty() && text.size() <= 9) {
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    int64_t v = 0;
    bool digits = i < text.size();
    for (size_t j = i; j < text.size() && digits; ++j) {
      digits = text[j] >= '0' && text[j] <= '9';
      v = v * 10 + (text[j] - '0');
    }
    if (digits) return double(text[0] == '-' ? -v : v);
  }
  // The text up to its first zero byte, as the formatted-input reader sees it.
  std::string s(text.substr(0, text.find('\0')));
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  // Only the decimal form: strtod would also take hexadecimal and "inf".
  size_t j = i;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  size_t digits = 0;
  while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++digits;
  }
  // No digit before or after a point, as in "abc", "." or "-", gives 0.
  if (digits == 0) return 0;
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    // The exponent is taken only when a digit follows its letter and optional sign, so "2e" reads
    // as 2 and "-2.5e3x" as -2500.
    if (k < s.size() && s[k] >= '0' && s[k] <= '9') {
      while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
      j = k;
    }
  }
  return std::strtod(s.substr(i, j - i).c_str(), nullptr);
}

int32_t doubleToInt32(double value) {
  // Any value strictly between the two bounds truncates into range, for example -2147483648.9
  // becomes -2147483648; NaN and everything beyond the bounds give INT32_MIN.
  if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0) return INT32_MIN;
  return int32_t(value);
}

}  // namespace zv
