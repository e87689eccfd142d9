/*
 * Writes doubles as text and reads them back. fixedOrExponent does all digit generation through
 * snprintf and rewrites the exponent into one form; strText builds Str's general form on it;
 * formatNumber interprets Format patterns by counting placeholders in a first pass and then
 * placing digits from fixedOrExponent's output in a second. cdblValue maps locale separators onto
 * the form parseVal reads, and the extern "C" entry points convert STRING values and supply the
 * locale's separators.
 */
#include "values/numbertext.h"

#include <algorithm>
#include <cctype>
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
  // The comparison is true for -0.0 as well, and assigning 0 drops the sign, so "-0" never
  // appears.
  if (x == 0) x = 0;  // no negative zero
  if (n < 0) n = 0;
  // 340 decimals plus the 309 integer digits of the largest doubles still fit the 720-byte buffer.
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
  // Zero is included so it prints as "0" rather than in exponent form.
  if (x == 0 || (a >= 0.00001 && a <= 1000000)) {
    std::string t = fixedOrExponent(x, false, 7);
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  }
  // Outside the range the 7 decimals stay: 1234567 gives "1.2345670e+06".
  return fixedOrExponent(x, true, 7);
}

double cdblValue(std::string_view text, const std::string& decimal, const std::string& thousands) {
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    // Thousands separators are tested first, so when both separators are equal the character is
    // dropped rather than read as a point.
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
  // Returns an empty view when there are fewer than k fields.
  for (int i = 1;; ++i) {
    const size_t end = text.find(';');
    if (i == k) return end == std::string_view::npos ? text : text.substr(0, end);
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
}
int sectionCount(std::string_view text) {
  // An empty pattern has no sections; otherwise each ';' adds one.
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
    // "Scientific" in any capitals stands for a fixed pattern with six fraction places.
    work = "-#.000000E+";
  } else {
    const int sections = sectionCount(pattern);
    if (x > 0) {
      work = section(pattern, 1);
    } else if (x < 0) {
      negative = true;
      // A negative value uses section 2 when there is one and is then made positive, so the sign
      // appears only where a '-' or '+' in the pattern asks for it: -5 with "0" gives "5".
      work = section(pattern, sections >= 2 ? 2 : 1);
      x = -x;
    } else {
      // Zero uses section 3 when there is one, otherwise section 1.
      work = section(pattern, sections >= 3 ? 3 : 1);
    }
  }
  int integerPlaces = 0, fractionPlaces = 0;
  bool inFraction = false, percent = false, grouping = false, exponent = false;
  // This first pass only counts digit places and notes flags; a backslash skips the character it
  // escapes.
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
  // The exponent form gets one more decimal than the fraction places, because the later trim
  // removes trailing zeros anyway: "Scientific" yields "1.2345670e+06", which is trimmed to
  // "1.234567e+06".
  std::string d = fixedOrExponent(x, exponent, exponent ? fractionPlaces + 1 : fractionPlaces);
  d.erase(0, d.find_first_not_of(' ') == std::string::npos ? d.size() : d.find_first_not_of(' '));
  size_t e = d.find_first_of("eE");
  // Trailing fraction zeros are removed here; later a '0' placeholder puts them back and a '#'
  // does not, so 3 gives "3.00" with "0.00" but "3." with "#.##".
  if (fractionPlaces > 0) {
    if (e != std::string::npos) {
      while (e > 0 && d[e - 1] == '0') d.erase(--e, 1);
    } else {
      while (!d.empty() && d.back() == '0') d.pop_back();
    }
  }
  // Without an exponent in the digits, any E in the pattern is ignored.
  if (e == std::string::npos) {
    e = d.size();
    exponent = false;
  }
  const long p = long(std::min(d.find('.'), d.size()));
  // lead counts the integer digits that do not fit the pattern's integer places; they all go out
  // at the first placeholder: 12345 with "#,##0" has p = 5 and 4 places, so lead = 2.
  const long lead = p - integerPlaces + 1;
  const long end = long(e);

  std::string out;
  int counter = 0;
  bool afterPoint = false, emitted = false;
  // Characters the pattern does not define are dropped, so "abc $" gives "".
  for (size_t k = 0; k < work.size(); ++k) {
    const char c = work[k];
    if (c == '#' || c == '0') {
      std::string pending;
      long index;
      if (afterPoint) {
        // Fraction placeholders take digits counted from the point.
        index = p + counter + 1;
      } else if (counter == 0 && p > integerPlaces) {
        for (long j = 0; j < lead; ++j) {
          // Grouping inside the leading run: with p = 7, a separator goes before j = 1 because 6 %
          // 3 == 0, which gives "1,234" before the remaining ",567".
          if (grouping && j >= 1 && (p - j) % 3 == 0) out += thousands;
          out += d[size_t(j)];
        }
        emitted = true;
        ++counter;
        continue;
      } else {
        // Integer placeholders are aligned to the right, ending just before the point.
        index = p - (integerPlaces - counter);
        if (grouping && emitted && (integerPlaces - counter) % 3 == 0) pending = thousands;
      }
      if (index < 0 || index >= end) {
        // A position outside the digits prints '0' for a '0' placeholder and nothing for '#'.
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
      // '+' shows '-' for negatives, '+' for positives, and nothing for zero.
      if (negative) out += '-';
      else if (x > 0) out += '+';
    } else if (c == '-') {
      if (negative) out += '-';
    } else if ((c == 'E' || c == 'e') && exponent) {
      out += c;
      // The exponent's sign and digits follow the e in the digits; "E+" forces a sign and "E-"
      // removes a '+'.
      std::string power = d.substr(size_t(end) + 1);
      if (k + 1 < work.size() && work[k + 1] == '+') {
        if (power.empty() || (power[0] != '+' && power[0] != '-')) power.insert(0, 1, '+');
        ++k;
      } else if (k + 1 < work.size() && work[k + 1] == '-') {
        if (!power.empty() && power[0] == '+') power.erase(0, 1);
        ++k;
      }
      out += power;
    } else if (c == '\\') {
      // A backslash puts the next character out literally; a trailing backslash prints nothing.
      if (k + 1 < work.size()) out += work[++k];
    }
  }
  return out;
}

}  // namespace zv

using namespace zv;

extern "C" STRING StringFormat(double x, STRING pattern) {
  return toString(formatNumber(x, bytesOf(pattern), localeDecimalSeparator(), localeThousandsSeparator()));
}

extern "C" STRING StringStr(double x) { return toString(strText(x)); }

extern "C" STRING runCStr(double x) {
  std::string t = strText(x);
  const size_t point = t.find('.');
  // CStr is Str with its point replaced by the locale's decimal separator, which may be longer
  // than one byte.
  if (point != std::string::npos) t.replace(point, 1, localeDecimalSeparator());
  return toString(t);
}

extern "C" double StringVal(STRING text) { return parseVal(bytesOf(text)); }

extern "C" double runCDbl(STRING text) {
  return cdblValue(bytesOf(text), localeDecimalSeparator(), localeThousandsSeparator());
}
