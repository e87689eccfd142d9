// Str and Val against the reference table that tests/numbertext_reference.py
// writes from Python's correctly rounded formatting and parsing: denormals,
// huge and tiny values, integers near 2^53, halfway cases of the 7th decimal
// and the 8th digit, and Val texts from every corner of its grammar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "text/numberparse.h"
#include "text/numbertext.h"

namespace {

// A Str case: the double, read from its hex bit pattern, and the text that Str must give for it.
struct StrRow {
  double x;
  std::string text;
};
// A Val case: the text to read and the exact bits of the expected double, so the sign of a zero
// and every last bit count.
struct ValRow {
  std::string text;
  uint64_t bits;
};
struct Table {
  std::vector<StrRow> str;
  std::vector<ValRow> val;
};

// memcpy moves the bits between the types without breaking aliasing rules.
double fromBits(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}
uint64_t bitsOf(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// "%HH" stands for a byte; a lone "%" for the empty text.
std::string unescape(const std::string& field) {
  // A "%" without two characters after it is kept as it stands; "a%41" gives "aA".
  if (field == "%") return {};
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '%' && i + 2 < field.size()) {
      out += char(std::stoi(field.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += field[i];
    }
  }
  return out;
}

const Table& table() {
  // The table is read once, on first use, from the tests folder beside this source. A missing file
  // gives an empty table, which the size checks in the tests catch.
  static const Table t = [] {
    std::string path = __FILE__;
    path = path.substr(0, path.find_last_of("/\\")) + "/tests/numbertext_reference.txt";
    std::ifstream in(path, std::ios::binary);
    Table t;
    int section = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      if (line == "[Str]") section = 1;
      else if (line == "[Val]") section = 2;
      else {
        const size_t space = line.find(' ');
        // Each row is a key, one space, then the rest of the line, which may itself contain
        // spaces.
        if (section == 1) t.str.push_back({fromBits(std::stoull(line.substr(0, space), nullptr, 16)), line.substr(space + 1)});
        else t.val.push_back({unescape(line.substr(0, space)), std::stoull(line.substr(space + 1), nullptr, 16)});
      }
    }
    return t;
  }();
  return t;
}

std::string hexBits(double x) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", (unsigned long long)bitsOf(x));
  return text;
}

TEST(NumberTextReference, StrAgreesWithTheReference) {
  const Table& t = table();
  ASSERT_GE(t.str.size(), 100000u) << "table missing or cut short";
  int wrong = 0;
  for (const StrRow& row : t.str) {
    const std::string got = zv::strText(row.x);
    // Every mismatch is counted, but only the first 20 are printed.
    if (got != row.text && ++wrong <= 20)
      ADD_FAILURE() << "Str of " << hexBits(row.x) << " gave " << got << ", expected " << row.text;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(NumberTextReference, ValAgreesWithTheReference) {
  const Table& t = table();
  ASSERT_GE(t.val.size(), 30000u) << "table missing or cut short";
  int wrong = 0;
  for (const ValRow& row : t.val) {
    zv::STRING s = zv::stringMake(row.text.data(), int32_t(row.text.size()));
    const double got = StringVal(s);
    zv::stringUnlock(s);
    if (bitsOf(got) != row.bits && ++wrong <= 20)
      ADD_FAILURE() << "Val of \"" << row.text << "\" gave " << hexBits(got) << ", expected "
                    << hexBits(fromBits(row.bits));
  }
  EXPECT_EQ(wrong, 0);
}

// Reading back Str's text loses at most what its 7 decimals drop.
TEST(NumberTextReference, ValOfStrIsWithinSevenDigits) {
  int wrong = 0;
  for (const StrRow& row : table().str) {
    // Infinities and NaN are skipped because their differences are not finite.
    if (!std::isfinite(row.x)) continue;
    const std::string text = zv::strText(row.x);
    const double back = zv::parseVal(text);
    const bool exponent = text.find('e') != std::string::npos;
    // Exponent form keeps 8 significant digits, so the error is at most half a unit in the 8th
    // digit (5e-8 of |x|) plus one denormal step. Fixed form keeps 7 decimals (an absolute 0.5e-7)
    // plus a small relative margin for reading back large values.
    const double slack = exponent ? std::fabs(row.x) * 5.0000001e-8 + 4.95e-324 : 0.50000001e-7 + std::fabs(row.x) * 1e-15;
    if (!(std::fabs(back - row.x) <= slack) && ++wrong <= 20)
      ADD_FAILURE() << "Val(Str(" << hexBits(row.x) << ")) = Val(" << text << ") is too far off";
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
