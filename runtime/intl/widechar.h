// The system's code-page conversion, as the text converters need it.
//
// Windows: IsValidCodePage, MultiByteToWideChar and WideCharToMultiByte with
// no flags and no default character (widechar_win.cpp).  The native build
// stands in for them with iconv (widechar_host.cpp), mapping code pages to
// iconv's names; like the system, it replaces what it cannot convert
// instead of failing.  UTF-16 is never handed to these calls: the system
// takes it as the wide side only (textconvert.cpp reads and writes it).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::intl::sys {

bool isValidCodePage(int32_t codePage);

// Both replace out; false when the system refuses the code page or the text.
bool multiByteToWideChar(int32_t codePage, std::string_view bytes, std::u16string& out);
bool wideCharToMultiByte(int32_t codePage, std::u16string_view text, std::string& out);

}  // namespace zv::intl::sys
