// Date's texts and parseDate through the native build's stand-in locale and
// stopped clock: the five texts in two locales, and the reading of dates in
// the order and month names that the locale gives.
#include "values/date.h"

#include <string>

#include "objects/builtins.h"
#include "values/calendar.h"
#include "values/datelocale.h"
#include "values/valueobjecttest.h"

using zv::DateObject;

namespace {

const uint64_t kNow = *zv::timeOfFields({2026, 3, 4, 5, 14, 7, 9, 0});

class DateLocale : public zvtest::ValueObjects {
 protected:
  void SetUp() override {
    ValueObjects::SetUp();
    zv::setDateLocaleForTests(zv::TestDateLocale{});
    zv::setLocalTimeNowForTests(kNow);
  }
  void TearDown() override {
    zv::setDateLocaleForTests(zv::TestDateLocale{});
    zv::setLocalTimeNowForTests(0);
    ValueObjects::TearDown();
  }
};

std::string take(zv::STRING s) {
  std::string t(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return t;
}

std::string texts(DateObject* d) {
  std::string all;
  for (int32_t i = 0; i <= 5; ++i) all += take(dateStringGetter(d, i)) + "|";
  return all;
}

TEST_F(DateLocale, TheFiveTextsFollowTheLocale) {
  auto* d = reinterpret_cast<DateObject*>(zv::createObject(zv::builtinClass("Date")));  // now
  EXPECT_EQ(texts(d), "3/5/2026|Thursday, March 05, 2026|Thu, Mar 05, 2026|2:07 PM|2:07:09 PM||");

  zv::TestDateLocale german;
  german.shortDate = "dd.MM.yyyy";
  german.longDate = "dddd, d. MMMM yyyy";
  german.time = "HH:mm:ss";
  const char* months[] = {"Januar", "Februar", "M\xE4rz",    "April",   "Mai",      "Juni",
                          "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  for (int i = 0; i < 12; ++i) german.months[i] = months[i];
  german.days[4] = "Donnerstag";
  zv::setDateLocaleForTests(german);
  EXPECT_EQ(texts(d), "05.03.2026|Donnerstag, 5. M\xE4rz 2026|Don, 5. M\xE4r 2026|14:07|14:07:09||");
  zv::unlockObject(&d->header);
}

// parseDate itself: the locale's order and names, the flag it sets, and the
// variable it fills.
TEST_F(DateLocale, ParseDateFillsTheVariableOnlyWhenTheTextIsADate) {
  DateObject* d = nullptr;
  zv::STRING text = zv::stringFromText("Mar 15, 24");
  EXPECT_EQ(parseDate(text, &d), 1);
  zv::stringUnlock(text);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->parsed, 1);
  EXPECT_EQ(d->set, 1);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateYear), 2024);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateMonth), 3);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateDay), 15);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateHour), 14);

  DateObject* kept = d;
  text = zv::stringFromText("2/30/2024");
  EXPECT_EQ(parseDate(text, &d), 0);
  zv::stringUnlock(text);
  EXPECT_EQ(d, kept) << "out unchanged";

  // The variable's old Date is given back when a new one replaces it.
  zv::TestDateLocale french;
  french.shortDate = "dd/MM/yyyy";
  french.months[4] = "mai";
  zv::setDateLocaleForTests(french);
  text = zv::stringFromText("5/4/2024");
  EXPECT_EQ(parseDate(text, &d), 1);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateMonth), 4) << "day first in this locale";
  zv::stringUnlock(text);
  text = zv::stringFromText("1er MAI 2024");
  EXPECT_EQ(parseDate(text, &d), 1);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateMonth), 5);
  EXPECT_EQ(dateFieldGetter(d, zv::kDateDay), 1);
  zv::stringUnlock(text);
  EXPECT_EQ(parseDate(nullptr, &d), 0);
  zv::unlockObject(&d->header);
}

}  // namespace
