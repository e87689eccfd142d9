/*
 * Answers the code-page questions by asking the Windows system, which works under the current ANSI
 * page and user locale.
 */
#include "text/codepage.h"

#include <windows.h>

namespace zv {

bool codePageIsLeadByte(uint8_t byte) { return IsDBCSLeadByte(byte) != 0; }

void codePageUpper(char* bytes, int32_t n) {
  if (n > 0) CharUpperBuffA(bytes, DWORD(n));
}

void codePageLower(char* bytes, int32_t n) {
  if (n > 0) CharLowerBuffA(bytes, DWORD(n));
}

uint16_t codePageCharClass(const char* bytes, int32_t n) {
  WORD types[2] = {0, 0};
  // Only the first character's class is returned; a failed call reports no class bits at all.
  if (!GetStringTypeA(LOCALE_USER_DEFAULT, CT_CTYPE1, bytes, n, types)) return 0;
  return types[0];
}

bool codePageCompare(const char* a, int32_t na, const char* b, int32_t nb, int32_t* order) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, 0, a, na, b, nb);
  if (r == 0) return false;
  *order = r == CSTR_LESS_THAN ? -1 : r == CSTR_EQUAL ? 0 : 1;
  return true;
}

}  // namespace zv
