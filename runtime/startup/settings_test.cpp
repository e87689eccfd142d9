/*
 * Checks that the settings stream reads back as written, that each kind of damage is refused, and
 * that installing changes global settings only on success. Streams come from test::settingsStream
 * or are assembled field by field with SettingsBytes. The install test leaves plain settings
 * installed, so later tests start without MDI.
 */
#include "startup/settings.h"

#include <gtest/gtest.h>

#include "objects/messages.h"
#include "startup/testsettings.h"

namespace {

using namespace zv;
using test::SettingsBytes;

TEST(Settings, ReadsEveryFieldBackAsWritten) {
  const StoredSettings want = test::sampleSettings();
  const auto stream = test::settingsStream(want);
  StoredSettings got;
  ASSERT_TRUE(readStoredSettings(stream.data(), uint32_t(stream.size()), got));
  EXPECT_EQ(got.fileTypeCode, 7);
  EXPECT_EQ(got.word, 0x01020304u);
  EXPECT_EQ(got.languageCode, 13);
  EXPECT_EQ(got.fileTypes, want.fileTypes);
  EXPECT_EQ(got.messages, want.messages);
  EXPECT_TRUE(got.mdi);
  EXPECT_EQ(got.title, want.title);
}

TEST(Settings, DamagedStreamsAreRefused) {
  // Everything up to the message count; each case adds what follows.
  auto head = [] { return SettingsBytes().byte(0).word(0).word(13).count(0); };
  const struct {
    const char* what;
    std::vector<uint8_t> stream;
  } cases[] = {
      {"empty", {}},
      {"ends in the language code", SettingsBytes().byte(0).word(0).raw({0, 0}).bytes},
      {"negative file type count", SettingsBytes().byte(0).word(0).word(13).count(-1).bytes},
      {"file type count beyond the stream", SettingsBytes().byte(0).word(0).word(13).count(1000).bytes},
      {"file type with three texts", SettingsBytes().byte(0).word(0).word(13).count(1).text("a").text("b").text("c").bytes},
      {"no message count", head().bytes},
      {"negative message count", head().count(-3).byte(0).text("x").bytes},
      {"message count beyond the stream", head().count(50).text("only").byte(0).text("x").bytes},
      {"message longer than the rest", head().count(1).count(40).raw({'a', 'b'}).bytes},
      {"no MDI flag", head().count(0).bytes},
      {"no title", head().count(0).byte(1).bytes},
      {"title cut short", head().count(0).byte(1).count(9).raw({'T', 'i'}).bytes},
      // Counts that wrap in 32 bits: five bytes whose fifth goes on, and a
      // magnitude beyond 2^31.
      {"count of six bytes", head().raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}).byte(0).text("x").bytes},
      {"count beyond 2^31", head().raw({0x80, 0x80, 0x80, 0x80, 0x7F}).byte(0).text("x").bytes},
  };
  // Each damaged stream must fail, whichever field it breaks.
  for (const auto& c : cases) {
    StoredSettings s;
    EXPECT_FALSE(readStoredSettings(c.stream.data(), uint32_t(c.stream.size()), s)) << c.what;
  }
  // The same head with its last fields is well formed.
  const auto whole = head().count(0).byte(1).text("Title").bytes;
  StoredSettings s;
  EXPECT_TRUE(readStoredSettings(whole.data(), uint32_t(whole.size()), s));
}

TEST(Settings, InstallingMakesTheMessageTableAndADamagedStreamChangesNothing) {
  const auto good = test::settingsStream(test::sampleSettings());
  ASSERT_TRUE(installSettings(good.data(), uint32_t(good.size())));
  EXPECT_EQ(settings().charset, 128);
  ASSERT_EQ(settings().fileTypes.size(), 2u);
  EXPECT_STREQ(stringCView(settings().fileTypes[0].creator), "R*ch");
  // An empty text becomes a null STRING.
  EXPECT_EQ(settings().fileTypes[1].name, nullptr);  // the empty text is null
  EXPECT_STREQ(stringCView(settings().title), std::string(100, 'T').c_str());
  STRING m = messageByIndex(4);
  EXPECT_STREQ(stringCView(m), "%1 was not handled");
  stringUnlock(m);
  EXPECT_EQ(messageByIndex(5), nullptr);
  // Index 5 is past the sample's message table; index 70 is past the previous table.
  EXPECT_EQ(messageByIndex(70), nullptr);

  auto damaged = test::settingsStream(StoredSettings{});
  // Dropping the last byte cuts the title short.
  damaged.pop_back();
  EXPECT_FALSE(installSettings(damaged.data(), uint32_t(damaged.size())));
  // The refused stream leaves the sample's MDI flag and its 70 messages in place.
  EXPECT_TRUE(settings().mdi);
  EXPECT_EQ(settings().messages.size(), 70u);
  m = messageByIndex(69);
  EXPECT_STREQ(stringCView(m), "message 69");
  stringUnlock(m);

  // The sample asks for MDI mode; tests after this one start without it.
  auto plain = test::settingsStream(StoredSettings{});
  // A default-valued stream installs with MDI off.
  EXPECT_TRUE(installSettings(plain.data(), uint32_t(plain.size())));
  EXPECT_FALSE(settings().mdi);
}

TEST(Charset, LanguageCodes) {
  const std::pair<int, int> cases[] = {{13, 128}, {21, 136}, {12, 177}, {14, 178}, {16, 161},
                                       {19, 162}, {24, 222}, {34, 204}, {0, 1},    {99, 1}};
  // Each listed code has its charset; 0 and 99 fall to the default 1.
  for (auto [code, charset] : cases) EXPECT_EQ(charsetForLanguage(code), charset) << code;
}

}  // namespace
