// The runtime's Japanese converters against the C library's iconv (native
// build only): over the whole JIS X 0208 grid and over a long Japanese text
// (testdata/japanese.txt, written by testdata/make_japanese.py).  Every
// place where the two differ is listed, with the reason, in a table here;
// a difference not in a table fails, and so does a table entry that no
// longer differs.
#if ZV_HOST
#include <errno.h>
#include <iconv.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "intl/japanese.h"
#include "intl/jis.h"

namespace zv::intl {
namespace {

// Strict iconv: none when iconv refuses any part of the text.  The
// descriptors stay open for the whole run: opening one per call is slow.
struct Descriptors {
  ~Descriptors() {
    for (auto& [names, cd] : open)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  std::map<std::pair<std::string, std::string>, iconv_t> open;
};

std::optional<std::string> iconvStrict(const char* to, const char* from, const std::string& text) {
  static Descriptors descriptors;
  iconv_t& cd = descriptors.open[{to, from}];
  if (!cd) cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no " << from << " -> " << to;
    return std::nullopt;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out(text.size() * 4 + 16, '\0');
  auto* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = out.data();
  size_t room = out.size();
  const bool ok = iconv(cd, &in, &inLeft, &dst, &room) != size_t(-1) &&
                  iconv(cd, nullptr, nullptr, &dst, &room) != size_t(-1);
  if (!ok) return std::nullopt;
  out.resize(out.size() - room);
  return out;
}

std::string convert(void (*f)(std::string_view, std::string&), const std::string& in) {
  std::string out;
  f(in, out);
  return out;
}

struct Cells {
  int row, firstCell, lastCell;
};
bool inCells(const Cells* table, size_t n, int row, int cell) {
  for (size_t i = 0; i < n; i++)
    if (table[i].row == row && cell >= table[i].firstCell && cell <= table[i].lastCell) return true;
  return false;
}

// Positions that JIS X 0208 leaves empty.  iconv (EUC-JP, SHIFT_JIS and
// ISO-2022-JP alike, and Python's euc_jp, shift_jis and iso2022_jp codecs)
// refuses them; the runtime maps them by the arithmetic like any other
// position, so whatever a peer put there survives every trip between the
// three encodings (the round-trip test checks all 94 x 94).
const Cells kNotInJisX0208[] = {
    {2, 15, 25},  {2, 34, 41}, {2, 49, 59}, {2, 75, 81}, {2, 90, 93}, {3, 1, 15},   {3, 26, 32},
    {3, 59, 64},  {3, 91, 94}, {4, 84, 94}, {5, 87, 94}, {6, 25, 32}, {6, 57, 94},  {7, 34, 48},
    {7, 82, 94},  {8, 33, 94}, {9, 1, 94},  {10, 1, 94}, {11, 1, 94}, {12, 1, 94},  {13, 1, 94},
    {14, 1, 94},  {15, 1, 94}, {47, 52, 94}, {84, 7, 94}, {85, 1, 94}, {86, 1, 94}, {87, 1, 94},
    {88, 1, 94},  {89, 1, 94}, {90, 1, 94}, {91, 1, 94}, {92, 1, 94}, {93, 1, 94},  {94, 1, 94},
};

// Of those, the ones that Windows' code page 932 (iconv's CP932, Python's
// cp932) fills: row 13 holds NEC's special characters (circled numbers,
// Roman numerals, units) and rows 89 to 92 (Shift_JIS leads 0xED, 0xEE)
// NEC's selection of IBM kanji.  Windows text uses them; the runtime keeps
// their codes through EUC-JP and ISO-2022-JP, where the system (via 932)
// turns them back into the same characters.
const Cells kCp932Extensions[] = {
    {13, 1, 30}, {13, 32, 54}, {13, 63, 92}, {89, 1, 94}, {90, 1, 94}, {91, 1, 94}, {92, 1, 78},
    {92, 81, 94},
};

// Positions that code page 932 and JIS X 0208 read as different Unicode
// characters (same shape, other code point): 932 follows Windows' fonts.
// Python's cp932 and euc_jp codecs differ at exactly these six as well.
// Text that passes through the system as 932 gets the Windows code points;
// the Japanese bytes themselves do not change.
const Cells kCp932OtherCodePoint[] = {
    {1, 33, 33},  // JIS U+301C WAVE DASH, 932 U+FF5E FULLWIDTH TILDE
    {1, 34, 34},  // JIS U+2016 DOUBLE VERTICAL LINE, 932 U+2225 PARALLEL TO
    {1, 61, 61},  // JIS U+2212 MINUS SIGN, 932 U+FF0D FULLWIDTH HYPHEN-MINUS
    {1, 81, 82},  // JIS U+00A2/U+00A3, 932 U+FFE0/U+FFE1 (cent, pound)
    {2, 44, 44},  // JIS U+00AC NOT SIGN, 932 U+FFE2 FULLWIDTH NOT SIGN
};

template <size_t N>
bool in(const Cells (&table)[N], int row, int cell) {
  return inCells(table, N, row, cell);
}

TEST(JapaneseAgainstIconv, JisX0208Grid) {
  std::set<std::pair<int, int>> otherCodePoint;
  for (int row = 1; row <= 94; row++) {
    for (int cell = 1; cell <= 94; cell++) {
      const uint8_t a = uint8_t(row + 0x20), b = uint8_t(cell + 0x20);
      const BytePair s = jisToShiftJis(a, b);
      const std::string sjis{char(s.lead), char(s.trail)};
      const std::string euc{char(a | 0x80), char(b | 0x80)};
      const std::string iso = convert(shiftJisToIso2022Jp, sjis);
      const auto iconvEuc = iconvStrict("EUC-JP", "SHIFT_JIS", sjis);
      const auto iconvSjis = iconvStrict("SHIFT_JIS", "EUC-JP", euc);
      const auto iconvFromIso = iconvStrict("EUC-JP", "ISO-2022-JP", iso);
      const auto iconvIso = iconvStrict("ISO-2022-JP", "EUC-JP", euc);
      SCOPED_TRACE(::testing::Message() << "row " << row << " cell " << cell);
      if (in(kNotInJisX0208, row, cell)) {
        EXPECT_FALSE(iconvEuc || iconvSjis || iconvFromIso || iconvIso);
      } else {
        EXPECT_EQ(iconvEuc, euc);
        EXPECT_EQ(iconvSjis, sjis);
        EXPECT_EQ(iconvFromIso, euc);
        ASSERT_TRUE(iconvIso);
        EXPECT_EQ(convert(iso2022JpToShiftJis, *iconvIso), sjis);
      }
      const auto cp932 = iconvStrict("UTF-16LE", "CP932", sjis);
      const auto jis = iconvStrict("UTF-16LE", "EUC-JP", euc);
      EXPECT_EQ(cp932.has_value(), !in(kNotInJisX0208, row, cell) || in(kCp932Extensions, row, cell));
      if (cp932 && jis && *cp932 != *jis) otherCodePoint.insert({row, cell});
    }
  }
  for (int row = 1; row <= 94; row++)
    for (int cell = 1; cell <= 94; cell++)
      EXPECT_EQ(otherCodePoint.count({row, cell}) == 1, in(kCp932OtherCodePoint, row, cell))
          << "row " << row << " cell " << cell;
}

std::string readText() {
  std::string path = __FILE__;
  path = path.substr(0, path.find_last_of('/')) + "/testdata/japanese.txt";
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Differences between the runtime's ISO-2022-JP and iconv's on the same
// text, byte for byte:
//  - the runtime returns from kanji or katakana mode with ESC "(J" (the
//    Roman set, as Japanese mail and terminals long did); iconv with
//    ESC "(B" (ASCII).  iconv reads 0x5C and 0x7E of the Roman set as yen
//    sign and overline, and so it reads those bytes of Shift_JIS, so the
//    text decodes the same either way (checked below).  Python's
//    iso2022_jp also reads them as yen sign and overline after ESC "(J",
//    but its shift_jis reads them as backslash and tilde (as Windows' 932
//    does): there a backslash of the Shift_JIS text comes back from the
//    runtime's ISO-2022-JP as a yen sign, the bytes being the same.
//  - iconv's plain ISO-2022-JP, like Python's iso2022_jp, refuses half-width
//    katakana; its ISO-2022-JP-3 writes them after ESC "(I" as the runtime
//    does, so that is the one compared.
TEST(JapaneseAgainstIconv, LongJapaneseText) {
  const std::string utf8 = readText();
  ASSERT_GE(utf8.size(), 100u * 1024);
  const auto sjis = iconvStrict("SHIFT_JIS", "UTF-8", utf8);
  const auto euc = iconvStrict("EUC-JP", "UTF-8", utf8);
  const auto iso = iconvStrict("ISO-2022-JP-3", "UTF-8", utf8);
  ASSERT_TRUE(sjis && euc && iso);

  EXPECT_TRUE(convert(shiftJisToEucJp, *sjis) == *euc);
  EXPECT_TRUE(convert(eucJpToShiftJis, *euc) == *sjis);
  EXPECT_TRUE(convert(iso2022JpToShiftJis, *iso) == *sjis);

  const std::string ours = convert(shiftJisToIso2022Jp, *sjis);
  std::string asAscii = ours;
  for (size_t p = 0; (p = asAscii.find("\x1b(J", p)) != std::string::npos; p += 3) asAscii[p + 2] = 'B';
  EXPECT_TRUE(asAscii == *iso);
  EXPECT_EQ(iconvStrict("UTF-8", "ISO-2022-JP-3", ours), iconvStrict("UTF-8", "SHIFT_JIS", *sjis));
}

}  // namespace
}  // namespace zv::intl
#endif
