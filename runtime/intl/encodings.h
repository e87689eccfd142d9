// Text encodings as the language names them, and the code pages behind them.
//
// An encoding is (base, variant, format) in the numbering of the classic
// text-encoding constants.  Each base maps to one Windows code page, the
// Unicode bases by format; the variant plays no part.  EUC-JP and
// ISO-2022-JP get internal numbers that never reach the system: the runtime
// converts them itself (japanese.h).
//
// What a TextConverter object holds is the pair of code pages that
// converterCodePages gives; whether a code page outside the runtime's own
// set is usable is asked of the system (widechar.h).
#pragma once
#include <cstdint>
#include <optional>

namespace zv::intl {

constexpr uint32_t kBaseIso2022Jp = 0x820;
constexpr uint32_t kBaseEucJp = 0x920;
constexpr uint32_t kBaseShiftJis = 0xA01;

constexpr int32_t kNoCodePage = 0;
constexpr int32_t kCodePageShiftJis = 932;
constexpr int32_t kCodePageUtf16 = 1200;
constexpr int32_t kCodePageUtf7 = 65000;
constexpr int32_t kCodePageUtf8 = 65001;
constexpr int32_t kCodePageEucJp = 900000;
constexpr int32_t kCodePageIso2022Jp = 900001;

// kNoCodePage for a base (or a Unicode format) without one.
int32_t codePageOfEncoding(uint32_t base, uint32_t format);

// Unicode and the internal Japanese code pages are usable at once; others
// when the system says the code page is valid.  kNoCodePage never is.
bool isUsableCodePage(int32_t codePage);

// Shift_JIS, EUC-JP and ISO-2022-JP: convertible among themselves without
// the system.
bool isJapaneseCodePage(int32_t codePage);

struct CodePagePair {
  int32_t source;
  int32_t target;
};

// The code pages of a converter between two encodings, or none when no
// converter can be made: both must be usable, or equal, or both Japanese.
std::optional<CodePagePair> converterCodePages(uint32_t sourceBase, uint32_t sourceFormat,
                                               uint32_t targetBase, uint32_t targetFormat);

}  // namespace zv::intl
