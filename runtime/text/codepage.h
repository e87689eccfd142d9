// The few questions the text functions ask of the system's ANSI code page:
// which bytes lead a double-byte character, how a run of bytes changes case,
// what class a character belongs to, and how the locale orders two texts
// with case taken into account.
//
// The Windows build asks the system.  The host build stands in with two
// pages of its own, chosen by useHostCodePage: a single-byte page that knows
// the ASCII letters and blanks, and page 932 with the Shift-JIS lead bytes,
// the ideographic space and the full-width Latin letters, so that every
// double-byte path runs under the sanitizers too.
#pragma once
#include <cstdint>

namespace zv {

// The type-class-1 bits that the text functions look at.
constexpr uint16_t kClassUpper = 0x0001;
constexpr uint16_t kClassLower = 0x0002;
constexpr uint16_t kClassSpace = 0x0008;
constexpr uint16_t kClassBlank = 0x0040;

bool codePageIsLeadByte(uint8_t byte);

// Case conversion of n bytes in place; double-byte characters stay whole.
void codePageUpper(char* bytes, int32_t n);
void codePageLower(char* bytes, int32_t n);

// Type class 1 of the character of n (1 or 2) bytes.
uint16_t codePageCharClass(const char* bytes, int32_t n);

// The locale's ordering with case taken into account; false when the system
// comparison failed, *order is -1, 0 or 1 otherwise.
bool codePageCompare(const char* a, int32_t na, const char* b, int32_t nb, int32_t* order);

#ifdef ZV_HOST
// 932 or anything else for the single-byte page.  Call rebuildCharacterTables
// afterwards.
void useHostCodePage(int32_t page);
#endif

}  // namespace zv
