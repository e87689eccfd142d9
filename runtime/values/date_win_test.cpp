// Date against the system itself: the calendar agrees with the system's
// conversions, the texts are the system's texts, the clock is the system's
// local clock, and a short date the system writes reads back as itself.
#include "values/date.h"

#include <windows.h>

#include <random>
#include <string>

#include "objects/builtins.h"
#include "values/calendar.h"
#include "values/datelocale.h"
#include "values/valueobjecttest.h"

using zv::CalendarFields;
using zv::DateObject;

namespace {

// Fixture for tests that create and release runtime objects; the SystemCalendar tests use no
// objects and need no fixture.
class SystemDates : public zvtest::ValueObjects {};

// On return, ok says whether the system accepted the fields; the result puts the high word over
// the low word, giving the 64-bit count of 100-ns ticks.
uint64_t fileTime(const SYSTEMTIME& st, bool& ok) {
  FILETIME ft{};
  ok = SystemTimeToFileTime(&st, &ft) != 0;
  return uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime;
}

// Copies the calendar fields into a system time and leaves wDayOfWeek at 0.
SYSTEMTIME systemTime(const CalendarFields& f) {
  SYSTEMTIME st{};
  st.wYear = WORD(f.year), st.wMonth = WORD(f.month), st.wDay = WORD(f.day), st.wHour = WORD(f.hour);
  st.wMinute = WORD(f.minute), st.wSecond = WORD(f.second), st.wMilliseconds = WORD(f.millisecond);
  return st;
}

// Copies the string's bytes out and then unlocks it, so each getter result is released once.
std::string take(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

TEST(SystemCalendar, FieldsAndTimesAgreeWithTheSystem) {
  std::mt19937_64 random(1904);
  for (int i = 0; i < 20000; ++i) {
    // Rounds down to a whole millisecond, 10000 ticks of 100 ns, because a system time holds only
    // milliseconds; without it the round trip below would lose ticks.
    const uint64_t t = random() % zv::kTimeLimit / 10000 * 10000;
    FILETIME ft{DWORD(t), DWORD(t >> 32)};
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
    const CalendarFields f = zv::fieldsOfTime(t);
    ASSERT_EQ(f.year, st.wYear) << t;
    ASSERT_EQ(f.month, st.wMonth) << t;
    ASSERT_EQ(f.day, st.wDay) << t;
    ASSERT_EQ(f.dayOfWeek, st.wDayOfWeek) << t;
    // Compares the time of day as milliseconds since midnight, e.g. 21:05:07.000 gives 75907000 on
    // both sides.
    ASSERT_EQ(f.hour * 3600000 + f.minute * 60000 + f.second * 1000 + f.millisecond,
              st.wHour * 3600000 + st.wMinute * 60000 + st.wSecond * 1000 + st.wMilliseconds)
        << t;
    bool ok;
    ASSERT_EQ(fileTime(st, ok), t);
    // timeOfFields must give back exactly the tick count that fieldsOfTime took.
    ASSERT_EQ(zv::timeOfFields(f), t);
  }
  // The system refuses what the calendar refuses.  (February 29 of a common
  // year is left out: Windows refuses it, Wine takes it for March 1; the
  // calendar refuses it, as Windows does.)
  const CalendarFields edges[] = {{2000, 2, 0, 29, 0, 0, 0, 0}, {2024, 2, 0, 30, 0, 0, 0, 0}, {2024, 4, 0, 31, 0, 0, 0, 0},
                                  {2024, 13, 0, 1, 0, 0, 0, 0}, {2024, 1, 0, 32, 0, 0, 0, 0},
                                  {2024, 1, 0, 1, 24, 0, 0, 0}, {2024, 1, 0, 1, 0, 60, 0, 0},
                                  {1600, 12, 0, 31, 0, 0, 0, 0}, {1601, 1, 0, 1, 0, 0, 0, 0}};
  // The cases are a leap day of a year divisible by 400 (accepted), day 30 of a leap February,
  // April 31, month 13, day 32, hour 24, minute 60, the last day before 1601 and 1601-01-01
  // itself.
  for (const CalendarFields& f : edges) {
    bool ok;
    const uint64_t t = fileTime(systemTime(f), ok);
    // Both sides must agree on whether the fields are valid; the output names the case that
    // failed.
    EXPECT_EQ(zv::timeOfFields(f).has_value(), ok) << f.year << "-" << f.month << "-" << f.day;
    if (ok && zv::timeOfFields(f)) {
      EXPECT_EQ(*zv::timeOfFields(f), t);
    }
  }
}

// The runtime's clock must fall between two readings of the local clock taken just before and just
// after it.
TEST(SystemCalendar, TheClockIsTheLocalClock) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  bool ok;
  const uint64_t before = fileTime(st, ok) / 10000 * 10000;
  const uint64_t now = zv::localTimeNow();
  GetLocalTime(&st);
  const uint64_t after = fileTime(st, ok);
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

// Each of the five Date texts must match the text the system writes for the same moment under the
// user locale.
TEST_F(SystemDates, TextsAreTheSystemsTexts) {
  auto* d = reinterpret_cast<DateObject*>(zv::createObject(zv::builtinClass("Date")));
  // 2024-11-28 21:05:07, so the long time text has a seconds field of 07 to look for.
  d->time = *zv::timeOfFields({2024, 11, 0, 28, 21, 5, 7, 0});
  d->set = 1;
  const SYSTEMTIME st = systemTime(zv::fieldsOfTime(d->time));
  char text[256];
  GetDateFormatA(0x400, DATE_SHORTDATE, &st, nullptr, text, sizeof text);
  EXPECT_EQ(take(dateStringGetter(d, zv::kShortDate)), text);
  GetDateFormatA(0x400, DATE_LONGDATE, &st, nullptr, text, sizeof text);
  EXPECT_EQ(take(dateStringGetter(d, zv::kLongDate)), text);
  char picture[80];
  GetLocaleInfoA(0x400, LOCALE_SLONGDATE, picture, sizeof picture);
  // The abbreviated text is the system's long date picture with each dddd and MMMM cut to three
  // letters, formatted through that explicit picture.
  GetDateFormatA(0x400, 0, &st, zv::abbreviatedPicture(picture).c_str(), text, sizeof text);
  EXPECT_EQ(take(dateStringGetter(d, zv::kAbbreviatedDate)), text);
  GetTimeFormatA(0x400, TIME_NOSECONDS, &st, nullptr, text, sizeof text);
  EXPECT_EQ(take(dateStringGetter(d, zv::kShortTime)), text);
  GetTimeFormatA(0x400, 0, &st, nullptr, text, sizeof text);
  const std::string longTime = take(dateStringGetter(d, zv::kLongTime));
  EXPECT_EQ(longTime, text);
  EXPECT_NE(longTime.find("07"), std::string::npos) << "with seconds: " << longTime;
  zv::unlockObject(&d->header);
}

// Days 15 and 31 cannot be months; 2031-01-02 then checks that day and month are read in the
// picture's order.
TEST_F(SystemDates, TheSystemsShortDateReadsBackAsItself) {
  const CalendarFields days[] = {{2024, 3, 0, 15, 0, 0, 0, 0}, {1999, 12, 0, 31, 0, 0, 0, 0},
                                 {2031, 1, 0, 2, 0, 0, 0, 0}};
  for (const CalendarFields& f : days) {
    const SYSTEMTIME st = systemTime(f);
    char text[256];
    ASSERT_TRUE(GetDateFormatA(0x400, DATE_SHORTDATE, &st, nullptr, text, sizeof text));
    DateObject* d = nullptr;
    zv::STRING s = zv::stringFromText(text);
    EXPECT_EQ(parseDate(s, &d), 1) << text;
    zv::stringUnlock(s);
    // A failed parse leaves d null; the EXPECT above has already reported it.
    if (!d) continue;
    EXPECT_EQ(dateFieldGetter(d, zv::kDateDay), f.day) << text;
    EXPECT_EQ(dateFieldGetter(d, zv::kDateMonth), f.month) << text;
    zv::unlockObject(&d->header);
  }
}

}  // namespace
