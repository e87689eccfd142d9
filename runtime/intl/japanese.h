// The runtime's own converters between the three Japanese encodings.
//
// Shift_JIS is the hub: EUC-JP and ISO-2022-JP convert to and from it, and
// EUC-JP <-> ISO-2022-JP goes through it.  The converters work on bytes and
// never fail: a character is mapped by the JIS arithmetic of jis.h, a
// character that the target cannot name becomes the geta mark, and a byte
// that starts no character of the source is passed on as it is, without
// swallowing the byte after it.  Every look-ahead stays inside the input.
//
// The result replaces the contents of out; in and out must not overlap.
#pragma once
#include <string>
#include <string_view>

namespace zv::intl {

void eucJpToShiftJis(std::string_view in, std::string& out);
void shiftJisToEucJp(std::string_view in, std::string& out);

// ISO-2022-JP output starts and ends in ASCII mode, switches with ESC "$B"
// (kanji), ESC "(I" (katakana) and ESC "(J" (Roman), and is back in Roman
// mode before every CR and LF.
void iso2022JpToShiftJis(std::string_view in, std::string& out);
void shiftJisToIso2022Jp(std::string_view in, std::string& out);

}  // namespace zv::intl
