/*
 * Asks the system for a case-ignoring comparison under the user's locale and maps its result to
 * -1, 0 or 1.
 */
#include "text/localecompare.h"

#include <windows.h>

namespace zv {

bool compareLocaleText(const char* a, int32_t na, const char* b, int32_t nb, int32_t* order) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, na, b, nb);
  if (r == 0) return false;
  *order = r == CSTR_LESS_THAN ? -1 : r == CSTR_EQUAL ? 0 : 1;
  return true;
}

}  // namespace zv
