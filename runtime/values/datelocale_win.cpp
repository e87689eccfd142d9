/*
 * Answers each date service by asking the system under the user's default locale (0x400) at every
 * call: the clock comes from GetLocalTime, the pictures and month names from GetLocaleInfoA, and
 * the texts from GetDateFormatA and GetTimeFormatA. Every text is read into a 256-byte buffer, so
 * none is longer than 255 bytes, and any refusal by the system gives an empty string.
 */
#include "values/datelocale.h"

#include <windows.h>

namespace zv {
namespace {

constexpr LCID kUserLocale = 0x400;

// Unlike the test's helper, this one also copies the day of the week.
SYSTEMTIME systemTimeOf(const CalendarFields& f) {
  SYSTEMTIME st{};
  st.wYear = WORD(f.year);
  st.wMonth = WORD(f.month);
  st.wDayOfWeek = WORD(f.dayOfWeek);
  st.wDay = WORD(f.day);
  st.wHour = WORD(f.hour);
  st.wMinute = WORD(f.minute);
  st.wSecond = WORD(f.second);
  st.wMilliseconds = WORD(f.millisecond);
  return st;
}

std::string dateText(const CalendarFields& f, DWORD flags, const char* picture) {
  const SYSTEMTIME st = systemTimeOf(f);
  char text[256];
  return GetDateFormatA(kUserLocale, flags, &st, picture, text, sizeof text) ? text : "";
}

std::string localeItem(LCTYPE item, int size) {
  char text[256] = {};
  return GetLocaleInfoA(kUserLocale, item, text, size) ? text : "";
}

}  // namespace

uint64_t localTimeNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  FILETIME ft;
  // If the system cannot convert the local time, the result is 0.
  if (!SystemTimeToFileTime(&st, &ft)) return 0;
  return uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

std::string localeDatePicture(bool longDate) {
  return longDate ? localeItem(LOCALE_SLONGDATE, 80) : localeItem(LOCALE_SSHORTDATE, 256);
}

std::string localeMonthName(int32_t month) {
  if (month < 1 || month > 12) return "";
  // This relies on the twelve month-name items being numbered in a row, so month 3 reads
  // LOCALE_SMONTHNAME1 + 2.
  return localeItem(LCTYPE(LOCALE_SMONTHNAME1 + month - 1), 256);
}

std::string localeDateText(const CalendarFields& f, DateStyle style) {
  return dateText(f, style == DateStyle::Long ? DATE_LONGDATE : DATE_SHORTDATE, nullptr);
}

std::string localeDateTextWithPicture(const CalendarFields& f, const std::string& picture) {
  return dateText(f, 0, picture.c_str());
}

std::string localeTimeText(const CalendarFields& f, bool withSeconds) {
  const SYSTEMTIME st = systemTimeOf(f);
  char text[256];
  return GetTimeFormatA(kUserLocale, withSeconds ? 0 : TIME_NOSECONDS, &st, nullptr, text, sizeof text) ? text : "";
}

}  // namespace zv
