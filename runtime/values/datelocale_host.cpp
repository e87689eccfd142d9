// The native build's stand-in for the system's date services: a locale that
// tests set, the system's picture letters formatted here, and a clock that
// tests may stop.
#include "values/datelocale.h"

#include <ctime>


namespace zv {
namespace {

TestDateLocale locale;
uint64_t stoppedClock;

// Pads with leading zeros up to width and never cuts: number(7, 2) is "07" and number(2024, 2) is
// "2024".
std::string number(int32_t value, int width) {
  std::string digits = std::to_string(value);
  return digits.size() < size_t(width) ? std::string(size_t(width) - digits.size(), '0') + digits : digits;
}

// One run of a picture letter: d, M, y, h, H, m, s or t, 1 to 4 long.
std::string field(const CalendarFields& f, char letter, int n) {
  switch (letter) {
    case 'd':
      // Three letters give the first three letters of the day or month name, four give the whole
      // name, and one or two give the number.
      if (n >= 3) return n == 3 ? locale.days[f.dayOfWeek].substr(0, 3) : locale.days[f.dayOfWeek];
      return number(f.day, n);
    case 'M':
      if (n >= 3) return n == 3 ? locale.months[f.month - 1].substr(0, 3) : locale.months[f.month - 1];
      return number(f.month, n);
    // yy gives the last two digits (2007 gives "07"); yyy and yyyy give the four-digit year.
    case 'y': return n <= 2 ? number(f.year % 100, n) : number(f.year, 4);
    // Twelve-hour clock: hour 0 shows as 12, hour 13 as 1.
    case 'h': return number(f.hour % 12 == 0 ? 12 : f.hour % 12, n);
    case 'H': return number(f.hour, n);
    case 'm': return number(f.minute, n);
    case 's': return number(f.second, n);
    // A single t gives "A" or "P"; tt gives "AM" or "PM".
    case 't': return std::string(f.hour < 12 ? "AM" : "PM").substr(0, size_t(n));
  }
  return "";
}

// Only the letters listed in letters are fields; any other character is copied as it stands.
std::string format(const CalendarFields& f, const std::string& picture, const char* letters) {
  std::string out;
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      const size_t close = picture.find('\'', i + 1);
      const size_t end = close == std::string::npos ? picture.size() : close;
      // Two adjacent quotes give one quote character; a quote with no closing one takes the rest
      // of the picture as literal text.
      out += i + 1 == end && close != std::string::npos ? "'" : picture.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (std::string(letters).find(c) != std::string::npos) {
      size_t n = 1;
      while (i + n < picture.size() && picture[i + n] == c && n < 4) ++n;
      out += field(f, c, int(n));
      i += n;
    } else {
      out += c;
      ++i;
    }
  }
  // A text over 255 bytes gives empty, matching the system's answer when its 256-byte buffer is
  // too small.
  return out.size() > 255 ? "" : out;
}

}  // namespace

void setDateLocaleForTests(const TestDateLocale& l) { locale = l; }
void setLocalTimeNowForTests(uint64_t time) { stoppedClock = time; }

uint64_t localTimeNow() {
  // A time of 0 means the clock is not stopped.
  if (stoppedClock) return stoppedClock;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  const CalendarFields f{t.tm_year + 1900, t.tm_mon + 1, t.tm_wday, t.tm_mday, t.tm_hour, t.tm_min,
                         t.tm_sec < 60 ? t.tm_sec : 59, 0};
  return timeOfFields(f).value_or(0);
}

std::string localeDatePicture(bool longDate) {
  // Cut to 79 bytes, as the Windows build reads the long picture through an 80-byte buffer.
  return longDate ? locale.longDate.substr(0, 79) : locale.shortDate;
}

std::string localeMonthName(int32_t month) { return month >= 1 && month <= 12 ? locale.months[month - 1] : ""; }

std::string localeDateText(const CalendarFields& f, DateStyle style) {
  return format(f, style == DateStyle::Long ? locale.longDate : locale.shortDate, "dMy");
}

std::string localeDateTextWithPicture(const CalendarFields& f, const std::string& picture) {
  return format(f, picture, "dMy");
}

// Without seconds, the seconds and the separator before them leave the
// picture, as the system does it.
std::string localeTimeText(const CalendarFields& f, bool withSeconds) {
  std::string picture = locale.time;
  const size_t s = picture.find('s');
  if (!withSeconds && s != std::string::npos) {
    // For "h:mm:ss tt", s is at 5 and the last h, H or m before it is at 3, so bytes 4 to 6
    // (":ss") are erased, leaving "h:mm tt".
    const size_t before = picture.find_last_of("hHm", s);
    const size_t from = before == std::string::npos ? s : before + 1;
    const size_t end = picture.find_first_not_of('s', s);
    picture.erase(from, (end == std::string::npos ? picture.size() : end) - from);
  }
  return format(f, picture, "hHmst");
}

}  // namespace zv
