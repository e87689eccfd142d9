// Date: a point in local time, its calendar fields and arithmetic, its
// texts in the user's formats, and the reading of a date from text.
//
// The time counts 100 ns units since 1601-01-01 00:00 local time, so no
// field ever passes through a time zone.  A Date never given a value takes
// the current local time at its first use, so a new Date means "now".  A
// setter whose result is no valid time (outside the years 1601 to 30827, a
// field out of range, a value that is not a number) leaves the time as it
// was.  Field arithmetic is done in 64 bits: no value an image passes makes
// a count wrap.  TotalSeconds counts seconds from 1904-01-01 00:00:00.
//
// The clock and the locale's formats come from datelocale.h.  A nil Date
// raises NilObjectException.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

#pragma pack(push, 4)
struct DateObject {
  Object header;
  uint64_t time;   // local, 100 ns units since 1601-01-01
  uint8_t set;     // 0 until the time is first given a value
  uint8_t parsed;  // made by parseDate
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(DateObject) <= 36, "within the Date instance size");

enum DateField : int32_t {
  kDateYear = 0,
  kDateMonth,
  kDateDay,
  kDateHour,
  kDateMinute,
  kDateSecond,
  kDateDayOfWeek,
  kDateDayOfYear,
  kDateWeekOfYear,
};

enum DateText : int32_t {
  kShortDate = 0,
  kLongDate,
  kAbbreviatedDate,
  kShortTime,
  kLongTime,
};

// Makes a Date that was never set "now"; false, after NilObjectException,
// for nil.
bool dateReady(DateObject* d);

// The long date picture with "dddd" and "MMMM" cut to three letters outside
// quoted parts, until nothing changes.
std::string abbreviatedPicture(std::string picture);

// parseDate's reading of text, given the user's short date picture (for the
// order of month, day and year), the locale's month names and the moment of
// parsing, whose time of day and century the date takes.
std::optional<uint64_t> readDate(std::string_view text, std::string_view shortPicture,
                                 const std::array<std::string, 12>& monthNames, uint64_t now);

}  // namespace zv

extern "C" {
int32_t dateFieldGetter(zv::DateObject* d, int32_t field);
void dateFieldSetter(zv::DateObject* d, int32_t field, int32_t value);
zv::STRING dateStringGetter(zv::DateObject* d, int32_t text);
double dateTotalSecondsGetter(zv::DateObject* d, int32_t parameter);
void dateTotalSecondsSetter(zv::DateObject* d, int32_t parameter, double seconds);
int32_t parseDate(zv::STRING text, zv::DateObject** out);
}
