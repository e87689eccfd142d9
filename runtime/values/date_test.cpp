// Date: the calendar (leap years, validation, day of the week), the field
// setters' arithmetic across month and year ends, DayOfYear and WeekOfYear,
// TotalSeconds from 1904, the first use of an unset Date, the abbreviated
// date picture, and the reading of dates from text.
#include "values/date.h"

#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "objects/builtins.h"
#include "values/calendar.h"
#include "values/datelocale.h"
#include "values/valueobjecttest.h"

using zv::CalendarFields;
using zv::DateObject;
using zvtest::Raised;

namespace {

// date() builds a Date from fields with set already 1, so dateReady never replaces the time with
// now. Every Date made goes into made_ and is given back in TearDown.
class Dates : public zvtest::ValueObjects {
 protected:
  void TearDown() override {
    for (DateObject* d : made_) zv::unlockObject(&d->header);
    ValueObjects::TearDown();
  }
  DateObject* date(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0) {
    auto* date = reinterpret_cast<DateObject*>(zv::createObject(zv::builtinClass("Date")));
    // The fields must be valid, because the optional is dereferenced unchecked. dayOfWeek 0 is
    // never read.
    date->time = *zv::timeOfFields({y, mo, 0, d, h, mi, s, 0});
    date->set = 1;
    made_.push_back(date);
    return date;
  }
  std::vector<DateObject*> made_;
};

CalendarFields fields(const DateObject* d) { return zv::fieldsOfTime(d->time); }

// Formatted down to the second; milliseconds and the ticks below them are not shown.
std::string ymd(const DateObject* d) {
  const CalendarFields f = fields(d);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                f.second);
  return text;
}

// The stack DateObject only carries the time into ymd(); it is never handed to the runtime's
// object functions.
std::string ymd(uint64_t time) {
  DateObject d{};
  d.time = time;
  return ymd(&d);
}

TEST(Calendar, LeapYearsFrom1904To2100) {
  int leap = 0;
  for (int32_t y = 1904; y <= 2100; ++y) {
    // Years divisible by 4 are leap years in this range except 2100. 2000 counts because it is
    // divisible by 400.
    const bool expected = y % 4 == 0 && y != 2100;  // 2000 is one, 2100 is not
    EXPECT_EQ(zv::isLeapYear(y), expected) << y;
    EXPECT_EQ(zv::daysInMonth(y, 2), expected ? 29 : 28) << y;
    leap += expected;
  }
  // The multiples of 4 from 1904 to 2096 number (2096 - 1904) / 4 + 1 = 49.
  EXPECT_EQ(leap, 49);
  EXPECT_FALSE(zv::isLeapYear(1900));
}

// Day by day from 1904 to 2100: each day is one day's ticks after the one
// before, its fields come back unchanged, and the weekday moves on by one.
TEST(Calendar, EveryDayFrom1904To2100RoundTrips) {
  // The walk starts on the day before 1904-01-01, so the first day checked is exactly one day's
  // ticks later.
  uint64_t previous = *zv::timeOfFields({1903, 12, 0, 31, 12, 0, 0, 0});
  int32_t weekday = zv::fieldsOfTime(previous).dayOfWeek;
  EXPECT_EQ(weekday, 4) << "1903-12-31 was a Thursday";
  for (int32_t y = 1904; y <= 2100; ++y)
    for (int32_t m = 1; m <= 12; ++m)
      for (int32_t d = 1; d <= zv::daysInMonth(y, m); ++d) {
        const auto t = zv::timeOfFields({y, m, 0, d, 12, 0, 0, 0});
        ASSERT_TRUE(t) << y << "-" << m << "-" << d;
        ASSERT_EQ(*t - previous, uint64_t(zv::kTicksPerDay)) << y << "-" << m << "-" << d;
        const CalendarFields f = zv::fieldsOfTime(*t);
        // Year, month and day are packed as yyyymmdd so that one comparison checks all three.
        ASSERT_EQ(f.year * 10000 + f.month * 100 + f.day, y * 10000 + m * 100 + d);
        weekday = (weekday + 1) % 7;
        ASSERT_EQ(f.dayOfWeek, weekday) << y << "-" << m << "-" << d;
        previous = *t;
      }
}

TEST(Calendar, FieldsAreValidatedAsTheSystemDoes) {
  // Each field is tried just past its range. Days are tried beyond the month's end, including
  // February 29 of 2023 and 2100 and February 30 of 2000. The years 1600 and 30828 fall just
  // outside the calendar.
  const CalendarFields refused[] = {
      {2024, 13, 0, 1, 0, 0, 0, 0},  {2024, 0, 0, 1, 0, 0, 0, 0},    {2024, 1, 0, 32, 0, 0, 0, 0},
      {2024, 1, 0, 0, 0, 0, 0, 0},   {2023, 2, 0, 29, 0, 0, 0, 0},   {2100, 2, 0, 29, 0, 0, 0, 0},
      {2000, 2, 0, 30, 0, 0, 0, 0},  {2024, 4, 0, 31, 0, 0, 0, 0},   {2024, 1, 0, 1, 24, 0, 0, 0},
      {2024, 1, 0, 1, -1, 0, 0, 0},  {2024, 1, 0, 1, 0, 60, 0, 0},   {2024, 1, 0, 1, 0, 0, 60, 0},
      {2024, 1, 0, 1, 0, 0, 0, 1000}, {1600, 12, 0, 31, 0, 0, 0, 0}, {30828, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const CalendarFields& f : refused)
    EXPECT_FALSE(zv::timeOfFields(f)) << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":"
                                      << f.minute << ":" << f.second << "." << f.millisecond;
  // The first moment of the calendar is time 0.
  EXPECT_EQ(zv::timeOfFields({1601, 1, 0, 1, 0, 0, 0, 0}), uint64_t(0));
  // The last millisecond of 30827 lies 10000 ticks below kTimeLimit.
  EXPECT_EQ(zv::timeOfFields({30827, 12, 0, 31, 23, 59, 59, 999}), zv::kTimeLimit - 10000);
  EXPECT_EQ(zv::timeOfFields({2000, 2, 0, 29, 0, 0, 0, 0}).has_value(), true);
  EXPECT_EQ(zv::fieldsOfTime(zv::kTimeLimit - 1).year, 30827);
}

TEST_F(Dates, TotalSecondsCountFrom1904) {
  DateObject* d = date(1904, 1, 1);
  EXPECT_EQ(dateTotalSecondsGetter(d, 0), 0.0);
  dateTotalSecondsSetter(d, 0, 86400);
  EXPECT_EQ(ymd(d), "1904-01-02 00:00:00");
  // A negative count reaches back before 1904; it is accepted as long as the time stays at or
  // above 0.
  dateTotalSecondsSetter(d, 0, -1);
  EXPECT_EQ(ymd(d), "1903-12-31 23:59:59");
  // 120 × 365 + 30 = 43830 days, and 43830 × 86400 = 3786912000 seconds.
  dateTotalSecondsSetter(d, 0, 3786912000.0);  // 120 years, 30 of them leap years
  EXPECT_EQ(ymd(d), "2024-01-01 00:00:00");
  EXPECT_EQ(dateTotalSecondsGetter(d, 0), 3786912000.0);
  // 0.25000004 s is 2500000.4 ticks, which std::round makes 2500000. Likewise 0.00000016 s is 1.6
  // ticks, which rounds to 2.
  dateTotalSecondsSetter(d, 0, 0.25000004);  // rounded to 100 ns
  EXPECT_EQ(d->time % zv::kTicksPerSecond, 2500000u);
  dateTotalSecondsSetter(d, 0, 0.00000016);
  EXPECT_EQ(d->time % zv::kTicksPerSecond, 2u);
}

TEST_F(Dates, TotalSecondsOutsideTheCalendarLeaveTheTime) {
  DateObject* d = date(2024, 6, 15, 12);
  // -1e10 s lands before 1601 and 1e12 s beyond 30827. The ±1e300, infinite and NaN values fail
  // the 9.0e18 magnitude test, which NaN fails because every comparison with it is false.
  for (double s : {-1e10, 1e12, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    dateTotalSecondsSetter(d, 0, s);
    EXPECT_EQ(ymd(d), "2024-06-15 12:00:00") << s;
  }
}

TEST_F(Dates, DaysRollAcrossMonthAndYearEnds) {
  const struct {
    int32_t y, m, d, newDay;
    const char* result;
  } cases[] = {
      {2024, 1, 15, 32, "2024-02-01"},  {2023, 1, 15, 60, "2023-03-01"},  {2024, 1, 15, 60, "2024-02-29"},
      {2024, 3, 15, 0, "2024-02-29"},   {2023, 3, 15, 0, "2023-02-28"},   {2024, 12, 31, 32, "2025-01-01"},
      {2024, 1, 1, 0, "2023-12-31"},    {2024, 1, 1, -365, "2022-12-31"}, {2100, 2, 28, 29, "2100-03-01"},
      {2000, 2, 28, 29, "2000-02-29"},  {1904, 2, 1, 29, "1904-02-29"},
  };
  // Setting the day adds newDay - day days. From 2024-01-15, day 60 is 45 days on, which is
  // 2024-02-29. Day 0 is the last day of the month before.
  for (const auto& c : cases) {
    DateObject* d = date(c.y, c.m, c.d, 10, 20, 30);
    dateFieldSetter(d, zv::kDateDay, c.newDay);
    EXPECT_EQ(ymd(d), std::string(c.result) + " 10:20:30") << c.y << "-" << c.m << "-" << c.d << " day " << c.newDay;
  }
}

TEST_F(Dates, MonthsShiftTheYearAndKeepTheDayByRollingOn) {
  const struct {
    int32_t y, m, d, newMonth;
    const char* result;
  } cases[] = {
      {2024, 5, 10, 13, "2025-01-10"}, {2024, 5, 10, 0, "2023-12-10"},   {2024, 5, 10, -11, "2023-01-10"},
      {2024, 5, 10, -12, "2022-12-10"}, {2024, 5, 10, 25, "2026-01-10"}, {2024, 1, 31, 2, "2024-03-02"},
      {2023, 1, 31, 2, "2023-03-03"},   {2024, 3, 31, 4, "2024-05-01"},  {2024, 12, 31, 14, "2025-03-03"},
      {2024, 5, 10, 5, "2024-05-10"},
  };
  // The month count is split with truncating division. For m = 0, years = (0 - 12) / 12 = -1 and
  // the month becomes 12. For m = -12, years = -2 and the month is 12 of 2022. From January 31 to
  // month 2, February 1 plus 30 days gives March 2 in 2024 and March 3 in 2023.
  for (const auto& c : cases) {
    DateObject* d = date(c.y, c.m, c.d, 8);
    dateFieldSetter(d, zv::kDateMonth, c.newMonth);
    EXPECT_EQ(ymd(d), std::string(c.result) + " 08:00:00") << c.y << "-" << c.m << "-" << c.d << " month " << c.newMonth;
  }
  // Counts that leave the calendar change nothing, and never loop for long.
  DateObject* d = date(2024, 5, 10);
  // INT32_MIN and -234000 give a year below 0, which setMonthCount rejects outright. INT32_MAX
  // passes that check but timeOfFields refuses the year.
  for (int32_t m : {INT32_MIN, INT32_MAX, -19500 * 12}) {
    dateFieldSetter(d, zv::kDateMonth, m);
    EXPECT_EQ(ymd(d), "2024-05-10 00:00:00") << m;
  }
}

TEST_F(Dates, YearsKeepMonthAndDay) {
  const struct {
    int32_t y, m, d, newYear;
    const char* result;
  } cases[] = {
      {2024, 2, 29, 2023, "2023-03-01"}, {2024, 2, 29, 2028, "2028-02-29"}, {2024, 7, 4, 1904, "1904-07-04"},
      {2024, 7, 4, -1, "2024-07-04"},     {2024, 7, 4, 0, "2024-07-04"},     {2024, 7, 4, 1600, "2024-07-04"},
      {2024, 7, 4, 30828, "2024-07-04"}, {2024, 7, 4, INT32_MAX, "2024-07-04"}, {2024, 7, 4, 30827, "30827-07-04"},
  };
  // The year setter becomes the month count (newYear - year) × 12 + month, so the month is kept
  // and a missing February 29 rolls to March 1. Negative values are skipped; 0, 1600, 30828 and
  // INT32_MAX are refused by validation.
  for (const auto& c : cases) {
    DateObject* d = date(c.y, c.m, c.d);
    dateFieldSetter(d, zv::kDateYear, c.newYear);
    EXPECT_EQ(ymd(d), std::string(c.result) + " 00:00:00") << c.newYear;
  }
  DateObject* end = date(30827, 12, 31);
  // Month 13 would be January 30828, which timeOfFields refuses.
  dateFieldSetter(end, zv::kDateMonth, 13);
  EXPECT_EQ(ymd(end), "30827-12-31 00:00:00") << "no month after the calendar's last";
}

TEST_F(Dates, TimeFieldsAreValidatedNotWrapped) {
  DateObject* d = date(2024, 3, 9, 10, 20, 30);
  // setFields adds time % 10000 back after rebuilding from the fields, so these 1234 ticks survive
  // every setter.
  d->time += 1234;  // below a millisecond: kept through the setters
  const struct {
    int32_t field, value;
    const char* result;
  } cases[] = {
      {zv::kDateHour, 23, "2024-03-09 23:20:30"},   {zv::kDateHour, 24, "2024-03-09 23:20:30"},
      {zv::kDateHour, 65539, "2024-03-09 23:20:30"}, {zv::kDateMinute, 0, "2024-03-09 23:00:30"},
      {zv::kDateMinute, 60, "2024-03-09 23:00:30"}, {zv::kDateSecond, 59, "2024-03-09 23:00:59"},
      {zv::kDateSecond, -1, "2024-03-09 23:00:59"}, {zv::kDateDayOfWeek, 3, "2024-03-09 23:00:59"},
      {zv::kDateDayOfYear, 1, "2024-03-09 23:00:59"}, {zv::kDateWeekOfYear, 1, "2024-03-09 23:00:59"},
      {99, 1, "2024-03-09 23:00:59"},
  };
  for (const auto& c : cases) {
    dateFieldSetter(d, c.field, c.value);
    EXPECT_EQ(ymd(d), c.result) << c.field << " = " << c.value;
  }
  EXPECT_EQ(d->time % 10000, 1234u);
}

TEST_F(Dates, FieldGetters) {
  DateObject* d = date(2024, 3, 9, 17, 45, 5);
  // 2024-03-09 is a Saturday: dayOfWeek 6 plus 1 gives 7. The day of year is 69. Since January 1
  // 2024 was a Monday (w = 1), the week is (68 + 1) / 7 + 1 = 10.
  const int32_t expected[] = {2024, 3, 9, 17, 45, 5, 7 /* Saturday */, 31 + 29 + 9, 10};
  for (int32_t f = 0; f < 9; ++f) EXPECT_EQ(dateFieldGetter(d, f), expected[f]) << f;
  // Unknown field numbers read as 0.
  EXPECT_EQ(dateFieldGetter(d, 9), 0);
  EXPECT_EQ(dateFieldGetter(d, -1), 0);
}

// Week is (days since New Year + New Year's weekday) / 7 + 1, so weeks turn on Sunday and week 1
// may be short. For 2022 (New Year on a Saturday, w = 6), December 31 gives (364 + 6) / 7 + 1 =
// 53.
TEST_F(Dates, DayAndWeekOfYear) {
  const struct {
    int32_t y, m, d, dayOfYear, week;
  } cases[] = {
      {2022, 1, 1, 1, 1},     // a Saturday
      {2022, 1, 2, 2, 2},     // the first Sunday after it starts week 2
      {2022, 12, 31, 365, 53}, {2024, 12, 31, 366, 53}, {2023, 1, 1, 1, 1},  // a Sunday
      {2023, 1, 7, 7, 1},     {2023, 1, 8, 8, 2},       {2024, 3, 1, 61, 9}, {2100, 12, 31, 365, 53},
  };
  for (const auto& c : cases) {
    // New Year is taken at the same time of day as the date, so the difference is whole days, and
    // 00:59:59 and 23:59:59 give the same counts.
    for (int32_t hour : {0, 23}) {
      DateObject* d = date(c.y, c.m, c.d, hour, 59, 59);
      EXPECT_EQ(dateFieldGetter(d, zv::kDateDayOfYear), c.dayOfYear) << c.y << "-" << c.m << "-" << c.d;
      EXPECT_EQ(dateFieldGetter(d, zv::kDateWeekOfYear), c.week) << c.y << "-" << c.m << "-" << c.d;
    }
  }
}

TEST_F(Dates, AnUnsetDateIsNowAtItsFirstUse) {
  auto* d = reinterpret_cast<DateObject*>(zv::createObject(zv::builtinClass("Date")));
  made_.push_back(d);
  EXPECT_EQ(d->set, 0);
  // Reading the clock before and after brackets the moment dateReady stamps on the Date.
  const uint64_t before = zv::localTimeNow();
  const double seconds = dateTotalSecondsGetter(d, 0);
  const uint64_t after = zv::localTimeNow();
  EXPECT_EQ(d->set, 1);
  EXPECT_GE(d->time, before);
  EXPECT_LE(d->time, after);
  EXPECT_GT(seconds, 3.7e9) << "after 2021";
  // A setter's first use starts from now too.
  auto* e = reinterpret_cast<DateObject*>(zv::createObject(zv::builtinClass("Date")));
  made_.push_back(e);
  // The DayOfWeek setter changes nothing, but it still makes the unset Date now.
  dateFieldSetter(e, zv::kDateDayOfWeek, 1);
  EXPECT_EQ(e->set, 1);
  EXPECT_GE(e->time, before);
}

TEST_F(Dates, NilDatesRaise) {
  // Each of the four calls raises once on nil.
  EXPECT_EQ(dateFieldGetter(nullptr, 0), 0);
  dateFieldSetter(nullptr, 0, 2000);
  EXPECT_EQ(dateTotalSecondsGetter(nullptr, 0), 0.0);
  EXPECT_EQ(dateStringGetter(nullptr, 0), nullptr);
  EXPECT_EQ(takeRaised(), Raised(4, "NilObjectException"));
}

// Repeating the cut until nothing changes brings runs longer than four letters down to three as
// well. Quoted text, including text after an unclosed quote, is left alone, as is a picture with
// neither pattern.
TEST(DatePictures, AbbreviatedDateShortensNamesOutsideQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"dddd, MMMM dd, yyyy", "ddd, MMM dd, yyyy"},
      {"dddd d MMMM yyyy", "ddd d MMM yyyy"},
      {"'dddd MMMM' dddd", "'dddd MMMM' ddd"},
      {"MMMMM dddddddd", "MMM ddd"},
      {"yyyy'\x94N'M'\x8C\x8E'd'\x93\xFA'", "yyyy'\x94N'M'\x8C\x8E'd'\x93\xFA'"},
      {"d. MMMM yyyy 'dddd", "d. MMM yyyy 'dddd"},
      {"ddd MMM", "ddd MMM"},
      {"", ""},
  };
  for (auto [picture, shortened] : cases) EXPECT_EQ(zv::abbreviatedPicture(picture), shortened) << picture;
}

// Reading dates: a fixed moment of parsing (2026-03-05 14:07:09 and a bit)
// and English month names.
const std::array<std::string, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
// The 250 ms and 77 ticks let the checks show that a read date takes its time of day from the
// moment of parsing, down to the tick.
const uint64_t kNow = *zv::timeOfFields({2026, 3, 4, 5, 14, 7, 9, 250}) + 77;

std::string read(const char* text, const char* picture) {
  const auto t = zv::readDate(text, picture, kMonths, kNow);
  return t ? ymd(*t) : "refused";
}

// Dates are read in the order the picture gives, or by month names wherever they stand. Two-digit
// and one-digit years take the century of kNow, and leading zeros in a year are accepted.
TEST(DateReading, AcceptedForms) {
  const struct {
    const char* text;
    const char* picture;
    const char* date;
  } cases[] = {
      {"3/15/2024", "M/d/yyyy", "2024-03-15"},
      {"15.03.2024", "dd.MM.yyyy", "2024-03-15"},
      {"2024-03-15", "yyyy-MM-dd", "2024-03-15"},
      {"2024/3/15", "yyyy/MM", "2024-03-15"},  // no day in the picture: it comes last
      {" 3 15 2024 extra 9", "M/d/yyyy", "2024-03-15"},
      {"15 March 2024", "M/d/yyyy", "2024-03-15"},
      {"March 15th, 2024", "M/d/yyyy", "2024-03-15"},
      {"mar 15 24", "M/d/yyyy", "2024-03-15"},
      {"2024 MARCH 15", "yyyy/MM/dd", "2024-03-15"},
      {"15-Mar-2024", "d/M/yyyy", "2024-03-15"},
      {"2/29/2024", "M/d/yyyy", "2024-02-29"},
      {"3/15/99", "M/d/yyyy", "2099-03-15"},  // two digits: this century
      {"3/15/5", "M/d/yyyy", "2005-03-15"},
      {"3/5/2026", "M/d/yyyy", "2026-03-05"},  // today
      {"12/31/1601", "M/d/yyyy", "1601-12-31"},
      {"1/1/000002024", "M/d/yyyy", "2024-01-01"},
  };
  // Every accepted date takes 14:07:09 from kNow.
  for (const auto& c : cases) EXPECT_EQ(read(c.text, c.picture), std::string(c.date) + " 14:07:09") << c.text;
  const auto t = zv::readDate("3/15/2024", "M/d/yyyy", kMonths, kNow);
  EXPECT_EQ(*t % zv::kTicksPerSecond, kNow % zv::kTicksPerSecond) << "the time of day is the moment of parsing";
}

// Refused texts include a missing year, a day its month lacks, a month out of range, a three-digit
// year, a partial or unknown month name, a weekday word, numbers too large for 32 bits, and years
// outside 1601 to 30827.
TEST(DateReading, RejectedForms) {
  const char* refused[] = {
      "",  "3/15",  "March 15",  "2/30/2024",  "13/1/2024", "0/1/2024", "2/29/2023", "3/15/024",
      "Ma 15 2024",  "Foo 15 2024",  "Monday, March 15, 2024",  "99999999999/1/2024", "1/1/1600", "1/1/30828",
      "4294967297/1/2024",
  };
  for (const char* text : refused) EXPECT_EQ(read(text, "M/d/yyyy"), "refused") << text;
}

}  // namespace
