// The calendar behind Date: times on the system's file-time scale (100 ns
// units since 1601-01-01 00:00), read as local time, and their fields.
//
// The Gregorian calendar is applied to every year the system's own
// conversion accepts, 1601 to 30827.  Turning fields into a time validates
// them as the system does: every field within its range and the day within
// its month, or no time at all.  Plain arithmetic: no time zones, no clock.
#pragma once
#include <cstdint>
#include <optional>

namespace zv {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;

// As the system's date-and-time record; dayOfWeek 0 is Sunday.
struct CalendarFields {
  int32_t year, month, dayOfWeek, day;
  int32_t hour, minute, second, millisecond;
};

// The fields of a time below kTimeLimit; the part below a millisecond is
// dropped.
CalendarFields fieldsOfTime(uint64_t time);

// The time of valid fields (dayOfWeek is not read), or nothing.
std::optional<uint64_t> timeOfFields(const CalendarFields& f);

// The first time past the last one that has fields: 30828-01-01.
extern const uint64_t kTimeLimit;

bool isLeapYear(int32_t year);
int32_t daysInMonth(int32_t year, int32_t month);

}  // namespace zv
