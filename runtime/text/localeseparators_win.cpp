/*
 * Asks the system for the user's number separators at each call, using a fallback when the call
 * fails.
 */
#include "text/localeseparators.h"

#include <windows.h>

namespace zv {

static std::string localeItem(LCTYPE item, const char* fallback) {
  // Four zeroed bytes hold at most three characters and their terminating NUL.
  char text[4] = {};
  if (!GetLocaleInfoA(0x400, item, text, sizeof text)) return fallback;
  return text;
}

std::string localeDecimalSeparator() { return localeItem(LOCALE_SDECIMAL, "."); }
std::string localeThousandsSeparator() { return localeItem(LOCALE_STHOUSAND, ""); }

}  // namespace zv
