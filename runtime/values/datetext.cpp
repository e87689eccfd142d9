// A Date's five texts, in the user's formats.
#include "values/calendar.h"
#include "values/date.h"
#include "values/datelocale.h"

namespace zv {

// Repeats the pass until nothing changes, so longer runs are cut too: "ddddd" becomes "dddd", then
// "ddd". Quoted text, quotes included, is copied unchanged. For example, "dddd, MMMM dd, yyyy"
// becomes "ddd, MMM dd, yyyy".
std::string abbreviatedPicture(std::string picture) {
  for (;;) {
    std::string out;
    for (size_t i = 0; i < picture.size();) {
      if (picture[i] == '\'') {
        const size_t close = picture.find('\'', i + 1);
        const size_t end = close == std::string::npos ? picture.size() : close + 1;
        out.append(picture, i, end - i);
        i = end;
      } else if (picture.compare(i, 4, "dddd") == 0 || picture.compare(i, 4, "MMMM") == 0) {
        out.append(picture, i, 3);
        i += 4;
      } else {
        out += picture[i++];
      }
    }
    if (out == picture) return out;
    picture = out;
  }
}

}  // namespace zv

using namespace zv;

extern "C" STRING dateStringGetter(DateObject* d, int32_t text) {
  // A Date that is not ready gives nil rather than a text.
  if (!dateReady(d)) return nullptr;
  const CalendarFields f = fieldsOfTime(d->time);
  std::string t;
  switch (text) {
    case kShortDate: t = localeDateText(f, DateStyle::Short); break;
    case kLongDate: t = localeDateText(f, DateStyle::Long); break;
    case kAbbreviatedDate: t = localeDateTextWithPicture(f, abbreviatedPicture(localeDatePicture(true))); break;
    case kShortTime: t = localeTimeText(f, false); break;
    case kLongTime: t = localeTimeText(f, true); break;
  }
  return stringMake(t.data(), int32_t(t.size()));
}
