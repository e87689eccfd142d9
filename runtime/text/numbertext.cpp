/*
 * Converts doubles to text and back for Str, CStr, Format, Val and CDbl. Str prints zero and
 * magnitudes between 1e-5 and 1e6 in fixed form with seven decimals, then trims trailing zeros and
 * a bare point; other magnitudes go in scientific form. Format chooses a pattern section by sign,
 * counts its digit places, has fixedOrExponent render the number, then walks the pattern again
 * placing digits, separators and literals. CDbl rewrites the locale separators into plain text for
 * parseVal.
 */
#include "text/numbertext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/localeseparators.h"
#include "text/numberparse.h"

namespace zv {

namespace {
STRING toString(const std::string& text) { return stringMake(text.data(), int32_t(text.size())); }
std::string_view bytesOf(STRING s) { return std::string_view(stringCView(s), size_t(stringLength(s))); }

// Decimals past this many are zeros for every double (the smallest denormal has
// 1074 decimals, and no double has more than 767 significant digits), so
// longer requests are cut here without changing a digit shown.
constexpr int kMostDecimals = 1100;

// Str's text into out (at least kStrRoom bytes); its length.
constexpr size_t kStrRoom = 32;
size_t strChars(double x, char* out) {
  // Negative zero equals 0, so this assignment drops its sign.
  if (x == 0) x = 0;
  if (!std::isfinite(x)) {
    const char* word = std::isnan(x) ? "nan" : x > 0 ? "inf" : "-inf";
    std::strcpy(out, word);
    return std::strlen(word);
  }
  const double a = std::fabs(x);
  const bool fixed = x == 0 || (a >= 0.00001 && a <= 1000000);
  char* end = std::to_chars(out, out + kStrRoom, x, fixed ? std::chars_format::fixed : std::chars_format::scientific, 7).ptr;
  // Fixed form with precision 7 always has a point, so trimming stops there: 1000000.0000000
  // becomes 1000000.
  if (fixed) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  return size_t(end - out);
}

}  // namespace

// The C++ library's conversion, not the C library's printf: it is exact
// (ties to even on the binary value) and the same on every build, where
// printf differs in its exponent digits, its rounding and its words for
// infinities.
std::string fixedOrExponent(double x, bool exponent, int n) {
  if (x == 0) x = 0;  // no negative zero
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  // Clamping bounds the fallback buffer to 1100 + 320 bytes.
  n = std::clamp(n, 0, kMostDecimals);
  const auto form = exponent ? std::chars_format::scientific : std::chars_format::fixed;
  char small[64];
  // When 64 bytes are too few, to_chars reports an error and the larger buffer is tried.
  auto r = std::to_chars(small, small + sizeof small, x, form, n);
  if (r.ec == std::errc()) return std::string(small, r.ptr);
  // Up to 309 integer digits, a sign, a point and the decimals.
  std::string big(size_t(n) + 320, '\0');
  r = std::to_chars(big.data(), big.data() + big.size(), x, form, n);
  big.resize(size_t(r.ptr - big.data()));
  return big;
}

std::string strText(double x) {
  char text[kStrRoom];
  return std::string(text, strChars(x, text));
}

double cdblValue(std::string_view text, const std::string& decimal, const std::string& thousands) {
  std::string plain;
  // Thousands separators are matched first, so if both separators are equal every occurrence is
  // dropped as grouping; with decimal ',' and thousands '.', "1.234,5" becomes "1234.5".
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

namespace {

// Field k (from 1) of text split at ";", and how many fields there are.
std::string_view section(std::string_view text, int k) {
  // Asking for a field past the last gives an empty view.
  for (int i = 1;; ++i) {
    const size_t end = text.find(';');
    if (i == k) return end == std::string_view::npos ? text : text.substr(0, end);
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
}
int sectionCount(std::string_view text) {
  if (text.empty()) return 0;
  int n = 1;
  for (char c : text) n += c == ';';
  return n;
}

bool isScientific(std::string_view pattern) {
  static const char word[] = "scientific";
  if (pattern.size() != sizeof word - 1) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (std::tolower(uint8_t(pattern[i])) != word[i]) return false;
  return true;
}

}  // namespace

std::string formatNumber(double x, std::string_view pattern, const std::string& decimal,
                         const std::string& thousands) {
  bool negative = false;
  std::string_view work;
  if (isScientific(pattern)) {
    work = "-#.000000E+";
  } else {
    // Negatives take section 2 when there is one and are made positive, so a sign appears only
    // where the pattern writes '-' or '+'; zero takes section 3 when there is one.
    const int sections = sectionCount(pattern);
    if (x > 0) {
      work = section(pattern, 1);
    } else if (x < 0) {
      negative = true;
      work = section(pattern, sections >= 2 ? 2 : 1);
      x = -x;
    } else {
      work = section(pattern, sections >= 3 ? 3 : 1);
    }
  }
  int integerPlaces = 0, fractionPlaces = 0;
  bool inFraction = false, percent = false, grouping = false, exponent = false;
  // A backslash skips the next character, so an escaped symbol is not counted.
  for (size_t k = 0; k < work.size(); ++k) {
    switch (work[k]) {
      case '\\': ++k; break;
      case '#':
      case '0': (inFraction ? fractionPlaces : integerPlaces)++; break;
      case '.': inFraction = true; break;
      case '%': percent = true; break;
      case ',': grouping = true; break;
      case 'e':
      case 'E': exponent = true; break;
    }
  }
  if (percent) x *= 100;
  // In exponent form the precision is one more than the fraction places: '#.00E+' renders 1234 as
  // 1.234e+03.
  std::string d = fixedOrExponent(x, exponent, exponent ? fractionPlaces + 1 : fractionPlaces);
  d.erase(0, d.find_first_not_of(' ') == std::string::npos ? d.size() : d.find_first_not_of(' '));
  size_t e = d.find_first_of("eE");
  // Trailing zeros are trimmed only when there are fraction places, because without them the text
  // has no point and its zeros are integer digits; '0' places later pad back what was trimmed.
  if (fractionPlaces > 0) {
    if (e != std::string::npos) {
      while (e > 0 && d[e - 1] == '0') d.erase(--e, 1);
    } else {
      while (!d.empty() && d.back() == '0') d.pop_back();
    }
  }
  if (e == std::string::npos) {
    e = d.size();
    exponent = false;
  }
  // For d = "12345" and '#,##0' (4 places), p = 5 and lead = 2: the first placeholder writes "12",
  // and the next three write ",345".
  const long p = long(std::min(d.find('.'), d.size()));
  const long lead = p - integerPlaces + 1;
  const long end = long(e);

  std::string out;
  int counter = 0;
  bool afterPoint = false, emitted = false;
  for (size_t k = 0; k < work.size(); ++k) {
    const char c = work[k];
    if (c == '#' || c == '0') {
      std::string pending;
      long index;
      if (afterPoint) {
        index = p + counter + 1;
      } else if (counter == 0 && p > integerPlaces) {
        for (long j = 0; j < lead; ++j) {
          if (grouping && j >= 1 && (p - j) % 3 == 0) out += thousands;
          out += d[size_t(j)];
        }
        emitted = true;
        ++counter;
        continue;
      } else {
        // Integer placeholders align to the right end of the digits: with 4 places, counter 0
        // reads d[p - 4], and a negative index is a place with no digit.
        index = p - (integerPlaces - counter);
        if (grouping && emitted && (integerPlaces - counter) % 3 == 0) pending = thousands;
      }
      // Outside the digits only a '0' placeholder writes anything, a zero; a '#' writes nothing
      // and drops its pending separator too.
      if (index < 0 || index >= end) {
        if (c == '0') out += pending + '0';
      } else {
        out += pending + d[size_t(index)];
        emitted = true;
      }
      ++counter;
    } else if (c == '.') {
      if (!afterPoint) {
        out += decimal;
        counter = 0;
        afterPoint = true;
      }
    } else if (c == '%' || c == '(' || c == ')') {
      out += c;
    } else if (c == '+') {
      // '+' writes a minus for negatives, a plus for positives and nothing for zero.
      if (negative) out += '-';
      else if (x > 0) out += '+';
    } else if (c == '-') {
      if (negative) out += '-';
    } else if ((c == 'E' || c == 'e') && exponent) {
      out += c;
      std::string power = d.substr(size_t(end) + 1);
      // to_chars always signs the power, so '+' keeps that sign and '-' removes a plus; either
      // sign character is consumed here rather than printed again.
      if (k + 1 < work.size() && work[k + 1] == '+') {
        if (power.empty() || (power[0] != '+' && power[0] != '-')) power.insert(0, 1, '+');
        ++k;
      } else if (k + 1 < work.size() && work[k + 1] == '-') {
        if (!power.empty() && power[0] == '+') power.erase(0, 1);
        ++k;
      }
      out += power;
    } else if (c == '\\') {
      if (k + 1 < work.size()) out += work[++k];
    }
  }
  return out;
}

}  // namespace zv

using namespace zv;

extern "C" STRING StringFormat(double x, STRING pattern) {
  // The locale separators are fetched on every call.
  return toString(formatNumber(x, bytesOf(pattern), localeDecimalSeparator(), localeThousandsSeparator()));
}

extern "C" STRING StringStr(double x) {
  char text[kStrRoom];
  return stringMake(text, int32_t(strChars(x, text)));
}

extern "C" STRING runCStr(double x) {
  std::string t = strText(x);
  const size_t point = t.find('.');
  // Str's text has at most one point.
  if (point != std::string::npos) t.replace(point, 1, localeDecimalSeparator());
  return toString(t);
}

extern "C" double StringVal(STRING text) { return parseVal(bytesOf(text)); }

extern "C" double runCDbl(STRING text) {
  return cdblValue(bytesOf(text), localeDecimalSeparator(), localeThousandsSeparator());
}
