/*
 * Converts between tick counts from 1601-01-01 and calendar fields in the proleptic Gregorian
 * calendar, for years 1601 through 30827. Both directions count 400-year eras of 146097 days from
 * a year that starts on March 1, so the leap day falls at the end of a year.
 */
#include "values/calendar.h"

namespace zv {
namespace {

constexpr int32_t kFirstYear = 1601, kLastYear = 30827;

// Days from 1601-01-01 to the given date of the proleptic Gregorian calendar,
// counting eras of 400 years from a year that starts in March, so that the
// leap day ends its year.
constexpr int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Worked example for 1601-01-01: January moves to year 1600, so era is 4 and yearOfEra is 0.
  // January gives dayOfYear 306, and 4*146097 + 306 = 584694, which the offset cancels to 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 584694;  // 584694: days from 0000-03-01 to 1601-01-01
}
static_assert(daysFromCivil(1601, 1, 1) == 0);
static_assert(daysFromCivil(1904, 1, 1) == 110667);

}  // namespace

// The tick count at the start of year 30828, one past the last year timeOfFields accepts.
const uint64_t kTimeLimit = uint64_t(daysFromCivil(kLastYear + 1, 1, 1)) * kTicksPerDay;

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t daysInMonth(int32_t year, int32_t month) {
  static const int8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

CalendarFields fieldsOfTime(uint64_t time) {
  const int64_t days = int64_t(time / kTicksPerDay);
  int64_t rest = int64_t(time % kTicksPerDay);
  CalendarFields f{};
  // Day 0 gives 1, so 0 stands for Sunday and the values run 0 through 6.
  f.dayOfWeek = int32_t((days + 1) % 7);  // 1601-01-01 was a Monday
  // Back from the day count to the civil date: eras counted from 0000-03-01.
  const int64_t z = days + 584694;
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // The divisions by 1460, 36524 and 146096 remove leap days at the 4-, 100- and 400-year steps.
  // Example: day 0 gives z = 584694, era 4, dayOfEra 306, yearOfEra 0, mp 10, which yields month
  // 1, day 1, year 1601.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  f.day = int32_t(dayOfYear - (153 * mp + 2) / 5 + 1);
  f.month = int32_t(mp < 10 ? mp + 3 : mp - 9);
  f.year = int32_t(yearOfEra + era * 400 + (f.month <= 2));
  f.hour = int32_t(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  f.minute = int32_t(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  f.second = int32_t(rest / kTicksPerSecond);
  // Milliseconds are taken as 10000 ticks each, the same scale timeOfFields uses.
  f.millisecond = int32_t(rest % kTicksPerSecond / 10000);
  return f;
}

std::optional<uint64_t> timeOfFields(const CalendarFields& f) {
  // Any field out of range, including a day past the month's length, yields nullopt rather than
  // being normalised into the next unit.
  if (f.year < kFirstYear || f.year > kLastYear || f.month < 1 || f.month > 12 || f.day < 1 ||
      f.day > daysInMonth(f.year, f.month) || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 ||
      f.second < 0 || f.second > 59 || f.millisecond < 0 || f.millisecond > 999)
    return std::nullopt;
  const int64_t seconds = daysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
  return uint64_t(seconds * kTicksPerSecond + f.millisecond * 10000);
}

}  // namespace zv
