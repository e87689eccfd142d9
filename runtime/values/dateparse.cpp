// parseDate: a date read from text in the order of the user's short date
// format, with month names in the locale's language.
#include <vector>

#include "objects/builtins.h"
#include "values/calendar.h"
#include "values/date.h"
#include "values/datelocale.h"

namespace zv {
namespace {

struct Token {
  bool monthName;
  std::string text;  // digits, or a month name's first three letters in capitals
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// ASCII only, not the name fold: tokens hold ASCII letters, and the fold
// would turn some bytes of a locale's month name into ASCII capitals.
std::string upperPrefix(std::string_view s) {
  std::string out(s.substr(0, 3));
  for (char& c : out) c = upper(c);
  return out;
}

// Digit runs are numbers; a run of more than two letters is the month name,
// once; anything else separates.  Three tokens are enough.
std::vector<Token> tokensOf(std::string_view text) {
  std::vector<Token> tokens;
  bool nameTaken = false;
  for (size_t i = 0; i < text.size() && tokens.size() < 3;) {
    size_t j = i;
    if (isDigit(text[i])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      tokens.push_back({false, std::string(text.substr(i, j - i))});
    } else if (isLetter(text[i])) {
      while (j < text.size() && isLetter(text[j])) ++j;
      if (j - i > 2 && !nameTaken) {
        tokens.push_back({true, upperPrefix(text.substr(i, 3))});
        nameTaken = true;
      }
    } else {
      ++j;
    }
    i = j;
  }
  return tokens;
}

// A number that no field can take stays out of range rather than wrapping.
int32_t numberOf(const std::string& digits) {
  int64_t n = 0;
  for (char c : digits) n = n * 10 + (c - '0') < 1000000000 ? n * 10 + (c - '0') : 1000000000;
  return int32_t(n);
}

}  // namespace

std::optional<uint64_t> readDate(std::string_view text, std::string_view shortPicture,
                                 const std::array<std::string, 12>& monthNames, uint64_t now) {
  // Where month, day and year stand: by their first letters in the picture,
  // a letter it lacks taking the next place.
  int place[3] = {-1, -1, -1};
  int next = 0;
  for (char c : shortPicture) {
    const size_t k = std::string_view("Mdy").find(c);
    if (k != std::string_view::npos && place[k] < 0) place[k] = next++;
  }
  for (int& p : place)
    if (p < 0) p = next++;

  const std::vector<Token> tokens = tokensOf(text);
  if (tokens.size() < 3) return std::nullopt;
  std::vector<const Token*> numbers;
  const Token* name = nullptr;
  for (const Token& t : tokens) {
    if (t.monthName) name = &t;
    else numbers.push_back(&t);
  }

  const Token *day, *year;
  int32_t monthNumber = 0;
  if (!name) {
    monthNumber = numberOf(numbers[size_t(place[0])]->text);
    day = numbers[size_t(place[1])];
    year = numbers[size_t(place[2])];
  } else {
    for (int32_t m = 1; m <= 12 && !monthNumber; ++m)
      if (upperPrefix(monthNames[size_t(m - 1)]) == name->text) monthNumber = m;
    if (!monthNumber) return std::nullopt;
    const bool dayFirst = place[1] < place[2];
    day = numbers[dayFirst ? 0 : 1];
    year = numbers[dayFirst ? 1 : 0];
  }

  CalendarFields f = fieldsOfTime(now);
  int32_t yearNumber = numberOf(year->text);
  if (year->text.size() <= 2) yearNumber += f.year / 100 * 100;
  f.year = yearNumber;
  f.month = monthNumber;
  f.day = numberOf(day->text);
  const auto t = timeOfFields(f);
  if (!t) return std::nullopt;
  return *t + now % 10000;
}

}  // namespace zv

using namespace zv;

extern "C" int32_t parseDate(STRING text, DateObject** out) {
  if (!out) return 0;
  std::array<std::string, 12> months;
  for (int32_t m = 1; m <= 12; ++m) months[size_t(m - 1)] = localeMonthName(m);
  const auto time = readDate(std::string_view(stringCView(text), size_t(stringLength(text))),
                             localeDatePicture(false), months, localTimeNow());
  if (!time) return 0;
  auto* d = reinterpret_cast<DateObject*>(createObject(builtinClass("Date")));
  d->time = *time;
  d->set = 1;
  d->parsed = 1;
  // The variable held one reference on its old value, as any object field does.
  Object* old = reinterpret_cast<Object*>(*out);
  *out = d;
  unlockObject(old);
  return 1;
}
