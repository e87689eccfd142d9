/*
 * Tests the text services with the intl and object class tables installed. The assertion hook is
 * swapped for one that records the file argument of each report, so a raise made without the
 * exception layer shows up as a report. The tests cover field getters, converter creation and
 * refusal, Shift_JIS to ISO-2022-JP conversion, the reference an identity conversion adds,
 * guessing, and nil handling. Each object and string a test makes is unlocked before the test
 * ends.
 */
#include "intl/textservices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "intl/intlclasses.h"
#include "objects/objectclasses.h"

namespace {

using namespace zv;

std::vector<std::string> reports;
// Only the file argument is kept; the nil test shows it holds the raised exception's class name.
void capture(int, int, const char* file, int line) { reports.push_back(file); }

std::string bytes(STRING s) { return std::string(stringCView(s), size_t(stringLength(s))); }

struct TextServices : ::testing::Test {
  void SetUp() override {
    installClassTables({objectClasses(), intlClasses()});
    reports.clear();
    // The previous hook is saved here and restored in TearDown, so other suites still see it.
    old = setAssertionHook(capture);
  }
  void TearDown() override { setAssertionHook(old); }
  AssertionHook old;
};

TEST_F(TextServices, EncodingsCarryTheirFields) {
  TextEncodingObject* e = getTextEncoding(0x100, 2, 2);
  EXPECT_EQ(e->header.cls, findClass("TextEncoding"));
  EXPECT_EQ(textEncodingBaseGetter(e, 0), 0x100);
  EXPECT_EQ(textEncodingVariantGetter(e, 0), 2);
  EXPECT_EQ(textEncodingFormatGetter(e, 0), 2);
  EXPECT_EQ(textEncodingInternetName(e), nullptr);
  EXPECT_EQ(getInternetTextEncoding(), nullptr);
  EXPECT_EQ(getFontTextEncoding(), nullptr);
  unlockObject(&e->header);
}

TEST_F(TextServices, ConvertersBetweenTheJapaneseEncodings) {
  TextEncodingObject* sjis = getTextEncoding(0xA01, 0, 0);
  TextEncodingObject* jis = getTextEncoding(0x820, 0, 0);
  TextEncodingObject* nowhere = getTextEncoding(0x7777, 0, 0);
  EXPECT_EQ(getTextConverter(sjis, nullptr), nullptr);
  // An encoding with no code page gives a nil converter without any report.
  EXPECT_EQ(getTextConverter(sjis, nowhere), nullptr);
  TextConverterObject* c = getTextConverter(sjis, jis);
  ASSERT_NE(c, nullptr);
  // 932 and 900001 are the pages resolved from bases 0xA01 and 0x820.
  EXPECT_EQ(c->sourceCodePage, 932);
  EXPECT_EQ(c->targetCodePage, 900001);
  // One kanji (JIS 0x3021, Shift_JIS 0x88 0x9F) then ASCII.
  STRING text = stringMake("\x88\x9F" "A", 3);
  STRING out = textConverterConvert(c, text);
  // ESC $ B switches to JIS X 0208 for the kanji 0x30 0x21, and ESC ( J returns to Roman mode
  // before the ASCII 'A'.
  EXPECT_EQ(bytes(out), "\x1B$B\x30\x21\x1B(JA");
  EXPECT_EQ(textConverterConvert(c, nullptr), nullptr);
  stringUnlock(out);
  // Equal encodings: the input itself, with a reference for the caller.
  TextConverterObject* same = getTextConverter(sjis, sjis);
  STRING result = textConverterConvert(same, text);
  EXPECT_EQ(result, text);
  // Two references: the one from stringMake and the one stringLock added for the caller; both are
  // released below.
  EXPECT_EQ(text->refCount, 2);
  stringUnlock(result);
  stringUnlock(text);
  for (Object* o : {&sjis->header, &jis->header, &nowhere->header, &c->header, &same->header}) unlockObject(o);
}

TEST_F(TextServices, GuessingGivesANewEncodingOrNil) {
  struct Case {
    std::string text;
    int32_t base;  // 0: nil
  } cases[] = {{"plain ASCII", 0}, {"\x1B$B\x30\x21\x1B(B", 0x820}, {"\x82\xA0", 0xA01}, {"\xA4\xA2\xA4\xA4", 0}};
  for (const Case& c : cases) {
    STRING s = stringMake(c.text.data(), int32_t(c.text.size()));
    TextEncodingObject* e = guessJapaneseEncoding(s);
    if (c.base == 0) {
      EXPECT_EQ(e, nullptr) << c.text;
    } else {
      ASSERT_NE(e, nullptr) << c.text;
      EXPECT_EQ(e->base, c.base);
      unlockObject(&e->header);
    }
    stringUnlock(s);
  }
}

TEST_F(TextServices, ANilConverterOrEncodingIsTheLanguagesNilException) {
  // Without the exception layer installed, the raise is reported.
  EXPECT_EQ(textConverterConvert(nullptr, nullptr), nullptr);
  EXPECT_EQ(textEncodingBaseGetter(nullptr, 0), 0);
  // Each nil service raised once, in call order, and both calls still returned their fallbacks.
  EXPECT_EQ(reports, (std::vector<std::string>{"NilObjectException", "NilObjectException"}));
}

}  // namespace
