// The base-to-code-page table and the rule for making a converter.
// Promises what encodings.h says; asks the system layer (widechar.h) only
// whether a code page is valid.
#include "intl/encodings.h"

#include "intl/widechar.h"

namespace zv::intl {

namespace {

// One lookup row: a text-encoding base and the code page it maps to.
struct BaseCodePage {
  uint16_t base;
  int32_t codePage;
};

// Searched linearly, first match wins; several bases share a code page (0x500 and 0x600 give 1252,
// 0x421 and 0x631 give 936, 0xC01 and 0xC02 give 37), and a base absent here, such as 0x002, has
// none.
constexpr BaseCodePage kTable[] = {
    {0x000, 10000},  {0x001, 10001}, {0x006, 10006}, {0x007, 10007}, {0x023, 10081},
    {0x025, 10079},  {0x206, 708},   {0x400, 437},   {0x405, 737},   {0x406, 775},
    {0x410, 850},    {0x411, 851},   {0x412, 852},   {0x413, 855},   {0x414, 857},
    {0x415, 860},    {0x416, 861},   {0x417, 862},   {0x418, 863},   {0x419, 864},
    {0x41A, 865},    {0x41B, 866},   {0x41C, 869},   {0x41D, 874},   {0x420, 932},
    {0x421, 936},    {0x422, 949},   {0x423, 950},   {0x500, 1252},  {0x501, 1250},
    {0x502, 1251},   {0x503, 1253},  {0x504, 1254},  {0x505, 1255},  {0x506, 1256},
    {0x507, 1257},   {0x508, 1258},  {0x510, 1361},  {0x600, 1252},  {0x631, 936},
    {0x820, kCodePageIso2022Jp},     {0x920, kCodePageEucJp},        {0xA01, kCodePageShiftJis},
    {0xC01, 37},     {0xC02, 37},
};

// The Unicode bases take their code page from the format, not from kTable.
bool isUnicodeBase(uint32_t base) { return base == 0x100 || base == 0x101 || base == 0x103; }

}  // namespace

int32_t codePageOfEncoding(uint32_t base, uint32_t format) {
  // e.g. base 0x103 with format 2 gives UTF-8, while format 3 gives kNoCodePage even though the
  // base is Unicode.
  if (isUnicodeBase(base)) {
    switch (format) {
      case 0:
        return kCodePageUtf16;
      case 1:
        return kCodePageUtf7;
      case 2:
        return kCodePageUtf8;
      default:
        return kNoCodePage;
    }
  }
  // For every other base the format is ignored, so 0x500 with format 7 still gives 1252.
  for (const BaseCodePage& e : kTable)
    if (e.base == base) return e.codePage;
  return kNoCodePage;
}

bool isJapaneseCodePage(int32_t codePage) {
  return codePage == kCodePageShiftJis || codePage == kCodePageEucJp || codePage == kCodePageIso2022Jp;
}

bool isUsableCodePage(int32_t codePage) {
  switch (codePage) {
    case kNoCodePage:
      return false;
    case kCodePageUtf16:
    case kCodePageUtf7:
    case kCodePageUtf8:
    case kCodePageEucJp:
    case kCodePageIso2022Jp:
      return true;
    default:
      return sys::isValidCodePage(codePage);
  }
}

std::optional<CodePagePair> converterCodePages(uint32_t sourceBase, uint32_t sourceFormat,
                                               uint32_t targetBase, uint32_t targetFormat) {
  const CodePagePair pair{codePageOfEncoding(sourceBase, sourceFormat),
                          codePageOfEncoding(targetBase, targetFormat)};
  // Equal pages pass even when both are kNoCodePage, which lets an unknown base convert to itself.
  if (pair.source == pair.target) return pair;
  // The Japanese family converts internally, so Shift_JIS (932) needs no system check here.
  if (isJapaneseCodePage(pair.source) && isJapaneseCodePage(pair.target)) return pair;
  // Otherwise both must be usable: Unicode and the internal Japanese pages pass at once, any other
  // page is asked of sys::isValidCodePage.
  if (isUsableCodePage(pair.source) && isUsableCodePage(pair.target)) return pair;
  return std::nullopt;
}

}  // namespace zv::intl
