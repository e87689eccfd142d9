#include "values/date.h"

#include <cmath>

#include "values/calendar.h"
#include "values/datelocale.h"

namespace zv {
namespace {

const uint64_t kEpoch1904 = *timeOfFields({1904, 1, 0, 1, 0, 0, 0, 0});

// The part of a time below a millisecond, which the fields do not carry.
constexpr uint64_t kTicksPerMillisecond = 10000;

void setFields(DateObject* d, const CalendarFields& f) {
  if (const auto t = timeOfFields(f)) d->time = *t + d->time % kTicksPerMillisecond;
}

std::optional<uint64_t> plusDays(uint64_t time, int64_t days) {
  const uint64_t n = uint64_t(days < 0 ? -days : days);
  if (time >= kTimeLimit) return std::nullopt;
  if (days >= 0 && n <= (kTimeLimit - 1 - time) / kTicksPerDay) return time + n * kTicksPerDay;
  if (days < 0 && n <= time / kTicksPerDay) return time - n * kTicksPerDay;
  return std::nullopt;
}

// Month m of the Date's year (any count: 13 is January of the next year, 0
// December of the one before), day 1, validated, then the old day's offset
// added back, so that a day the new month lacks rolls into the next one.
void setMonthCount(DateObject* d, int64_t m) {
  CalendarFields f = fieldsOfTime(d->time);
  const int32_t oldDay = f.day;
  const int64_t years = (m > 0 ? m - 1 : m - 12) / 12;
  const int64_t year = f.year + years;
  if (year < 0 || year > INT32_MAX) return;
  f.year = int32_t(year);
  f.month = int32_t(m - years * 12);
  f.day = 1;
  const auto first = timeOfFields(f);
  if (!first) return;
  if (const auto t = plusDays(*first + d->time % kTicksPerMillisecond, oldDay - 1)) d->time = *t;
}

int32_t daysSinceNewYear(uint64_t time, int32_t* newYearsDayOfWeek) {
  CalendarFields f = fieldsOfTime(time);
  f.month = 1;
  f.day = 1;
  // Only a time written past the calendar by other code has no New Year.
  const uint64_t newYear = timeOfFields(f).value_or(time);
  *newYearsDayOfWeek = fieldsOfTime(newYear).dayOfWeek;
  // The day count as the system's arithmetic rounds it: a little under half a
  // day added, the rest dropped.
  return int32_t((time - newYear + 427705032704ull) / uint64_t(kTicksPerDay));
}

int32_t field(uint64_t time, int32_t which) {
  const CalendarFields f = fieldsOfTime(time);
  int32_t w = 0;
  switch (which) {
    case kDateYear: return f.year;
    case kDateMonth: return f.month;
    case kDateDay: return f.day;
    case kDateHour: return f.hour;
    case kDateMinute: return f.minute;
    case kDateSecond: return f.second;
    case kDateDayOfWeek: return f.dayOfWeek + 1;
    case kDateDayOfYear: return daysSinceNewYear(time, &w) + 1;
    case kDateWeekOfYear: {
      const int32_t days = daysSinceNewYear(time, &w);
      return (days + w) / 7 + 1;
    }
  }
  return 0;
}

}  // namespace

bool dateReady(DateObject* d) {
  if (!d) {
    raiseNew("NilObjectException");
    return false;
  }
  if (!d->set) {
    d->time = localTimeNow();
    d->set = 1;
  }
  return true;
}

}  // namespace zv

using namespace zv;

extern "C" int32_t dateFieldGetter(DateObject* d, int32_t which) { return dateReady(d) ? field(d->time, which) : 0; }

extern "C" void dateFieldSetter(DateObject* d, int32_t which, int32_t value) {
  if (!dateReady(d)) return;
  CalendarFields f = fieldsOfTime(d->time);
  switch (which) {
    case kDateYear:
      if (value >= 0) setMonthCount(d, (int64_t(value) - f.year) * 12 + f.month);
      return;
    case kDateMonth: setMonthCount(d, value); return;
    case kDateDay:
      if (const auto t = plusDays(d->time, int64_t(value) - f.day)) d->time = *t;
      return;
    case kDateHour: f.hour = value; break;
    case kDateMinute: f.minute = value; break;
    case kDateSecond: f.second = value; break;
    default: return;  // DayOfWeek is accepted and ignored; the rest are read-only
  }
  setFields(d, f);
}

extern "C" double dateTotalSecondsGetter(DateObject* d, int32_t) {
  if (!dateReady(d)) return 0;
  return double(int64_t(d->time) - int64_t(kEpoch1904)) / double(kTicksPerSecond);
}

extern "C" void dateTotalSecondsSetter(DateObject* d, int32_t, double seconds) {
  if (!dateReady(d)) return;
  const double ticks = std::round(seconds * double(kTicksPerSecond));
  if (!(std::fabs(ticks) < 9.0e18)) return;
  const int64_t time = int64_t(kEpoch1904) + int64_t(ticks);
  if (time < 0 || uint64_t(time) >= kTimeLimit) return;
  d->time = uint64_t(time);
}
