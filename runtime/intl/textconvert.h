// Converting text between two code pages: the work of a TextConverter.
//
// Promises: the Japanese code pages (932, EUC-JP, ISO-2022-JP) convert among
// themselves with the runtime's own converters; UTF-16 (1200, little-endian,
// two bytes a unit) is read and written here; everything else goes through
// the system's wide-character calls (widechar.h), with Shift_JIS as the
// system's side of EUC-JP and ISO-2022-JP.  Nothing reports an error: a
// conversion that fails has an empty result.
//
// The string service wraps this: Empty becomes nil, Same the caller's own
// string with a reference added for the caller, Converted a new string of
// out's bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::intl {

enum class ConvertOutcome {
  Empty,      // no text, or a conversion that failed
  Same,       // source and target are one code page: the input is the result
  Converted,  // out holds the result
};

ConvertOutcome convertText(int32_t sourceCodePage, int32_t targetCodePage, std::string_view text,
                           std::string& out);

// UTF-16LE bytes <-> code units; a trailing odd byte decodes as U+FFFD.
std::u16string utf16FromBytes(std::string_view bytes);
std::string bytesFromUtf16(std::u16string_view text);

}  // namespace zv::intl
