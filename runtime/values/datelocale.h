// What Date asks of the system: the local clock, and the user's date and
// time formats (locale 0x400).
//
// The Windows build asks the system at every use.  The native build has no
// user locale: it keeps a small English one that tests replace, formats
// pictures itself with the system's picture letters, and reads a clock that
// tests may stop.
#pragma once
#include <cstdint>
#include <string>

#include "values/calendar.h"

namespace zv {

// Now, in local time on the file-time scale.
uint64_t localTimeNow();

// The user's short or long date picture; the long one is read with a buffer
// of 80 bytes.
std::string localeDatePicture(bool longDate);
// The locale's name of month 1 to 12.
std::string localeMonthName(int32_t month);

enum class DateStyle { Short, Long };
// The date of f in the user's short or long format, or through a picture of
// the system's letters; the time of f in the user's format, with or without
// seconds.  Empty when the system refuses.  At most 255 bytes.
std::string localeDateText(const CalendarFields& f, DateStyle style);
std::string localeDateTextWithPicture(const CalendarFields& f, const std::string& picture);
std::string localeTimeText(const CalendarFields& f, bool withSeconds);

#if defined(ZV_HOST)
struct TestDateLocale {
  std::string shortDate = "M/d/yyyy";
  std::string longDate = "dddd, MMMM dd, yyyy";
  std::string time = "h:mm:ss tt";
  std::string months[12] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
  std::string days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
};
void setDateLocaleForTests(const TestDateLocale& locale);
// A stopped clock at this time; 0 lets it run again.
void setLocalTimeNowForTests(uint64_t time);
#endif

}  // namespace zv
