#include "dump.h"

#include <gtest/gtest.h>

#include "relocstream.h"
#include "startup/settings.h"
#include "startup/testsettings.h"
#include "ui/menudescription.h"
#include "zv/items.h"

namespace zv::sdk {
namespace {

// An image of one 'ret' whose data block is the given words; words listed
// in dataAddresses hold data offsets (relocated by the data base).
Image imageWithData(const std::vector<uint32_t>& words, const std::vector<uint32_t>& dataAddresses) {
  Image im;
  im.blocks[image::kCode] = {0xC3};
  for (uint32_t w : words) appendLe32(im.blocks[image::kData], w);
  std::map<uint32_t, Base> relocated{{0, Base::kCode}};
  for (uint32_t at : dataAddresses) relocated[at] = Base::kData;
  im.blocks[image::kRelocations] = encodeRelocations(relocated);
  return im;
}

std::string dump(const Image& im) {
  std::string text, error;
  EXPECT_TRUE(dumpImage(im, text, error)) << error;
  return text;
}

TEST(Dump, ClassesAndProjectItems) {
  // 0: entry, 4: class list; 8: N=1, the class at 24, M=1, the item at 104;
  // 24: an image class with one handler; 80: the buffer and 88: the record
  // of the string "Open"; 104: a settings item.
  std::vector<uint32_t> w(30, 0);
  w[1] = 8, w[2] = 1, w[3] = 24, w[4] = 1, w[5] = 104;
  const uint32_t cls[] = {0, 40, 0, uint32_t(-1), 0, 0, 0, 0, 1, 88, 0, 0, 0, 0};
  std::copy(std::begin(cls), std::end(cls), w.begin() + 6);
  w[20] = 0x65704F04, w[21] = 0x0000006E;  // length byte 4, "Open", zero
  w[22] = 1, w[23] = 80, w[24] = 4, w[25] = 4;
  w[26] = 4;
  const std::string text = dump(imageWithData(w, {4, 12, 20, 60, 92}));
  EXPECT_NE(text.find("classes: 1\n  class 0: kind 0 (anonymous) size 40 super -1, 0 interfaces, 0 methods, 0 virtuals\n"
                      "    handlers: \"Open\"\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("project items: 1, settings 1\n  item 1: settings: malformed stream\n"), std::string::npos) << text;
}

TEST(Dump, MalformedClassListEndsItsPartOnly) {
  struct Case {
    std::vector<uint32_t> words;
    std::vector<uint32_t> relocated;
    const char* line;
  } cases[] = {
      {{0, 0x100000}, {4}, "class list: its address lies outside the data block\n"},
      {{0, 8, 0xFFFFFFF0}, {4}, "class list: malformed class count\n"},
      {{0, 8, 1, 0x999, 0}, {4}, "  class 0: a class descriptor runs past the end of the data block\n"},
      // A handler whose event name does not lead to a string record.
      {{0, 8, 1, 20, 0, 0, 24, 0, uint32_t(-1), 0, 0, 0, 0, 1, 0x7777, 0, 0}, {4, 12}, "  class 0: a class descriptor names a text outside the data block\n"},
      {{0, 8, 0, 5, 0}, {4}, "project items: the item table runs past the data block\n"},
  };
  for (const Case& c : cases) {
    const std::string text = dump(imageWithData(c.words, c.relocated));
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_NE(text.find("entry point: code offset 0x0\n"), std::string::npos);
  }
}

TEST(Dump, ImportsMissingFromTheRuntimeAndDeferred) {
  Image im = imageWithData({0, 0}, {});
  im.blocks[image::kCode] = {0xE8, 0, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0xC3};
  auto named = [&](uint32_t head, const std::string& name) { image::writeNamedImport(im.blocks[image::kLinks], head, name); };
  named(1, "runtimerun");  // the runtime compares without case
  named(6, "NoSuchThing");
  named(11, "!MBevelButton!AddSeparator");
  named(0, "!Xuser32.dll!MessageBoxA");
  im.blocks[image::kLinks].push_back(0);
  const std::string text = dump(im);
  EXPECT_NE(text.find("link records: 4 named imports, 0 data fix-ups, 1 other bytes\ncall sites: 3\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("not in the runtime's entry table: 1\n  NoSuchThing\n"), std::string::npos) << text;
  EXPECT_NE(text.find("library imports: 1\n  !Xuser32.dll!MessageBoxA\n"), std::string::npos) << text;
  EXPECT_NE(text.find("deferred imports: 1\n  !MBevelButton!AddSeparator\n"), std::string::npos) << text;
}

// A one-item image whose item is a settings item with the given stream:
// 4: the class list at 8 (no classes, one item at 20); 20: the item.
Image settingsImage(const std::vector<uint8_t>& stream) {
  std::vector<uint32_t> w = {0, 8, 0, 1, 20, ZV_ITEM_SETTINGS, 0, uint32_t(stream.size())};
  std::vector<uint8_t> padded = stream;
  padded.resize((stream.size() + 3) & ~size_t(3));
  for (size_t i = 0; i < padded.size(); i += 4) w.push_back(le32(padded.data() + i));
  return imageWithData(w, {4, 16});
}

std::string itemLine(const std::string& text) {
  const size_t at = text.find("  item 1: ");
  return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
}

// zvdump reads the settings with the runtime's reader: whatever stream the
// runtime installs, zvdump prints what was installed, and whatever stream
// the runtime refuses, zvdump calls malformed.
TEST(Dump, SettingsAsTheRuntimeReadsThem) {
  using test::SettingsBytes;
  const auto sample = test::settingsStream(test::sampleSettings());
  auto cut = [&](size_t n) { return std::vector<uint8_t>(sample.begin(), sample.begin() + long(n)); };
  auto head = [] { return SettingsBytes().byte(0).word(0).word(21).count(0); };
  const struct {
    const char* what;
    std::vector<uint8_t> stream;
  } cases[] = {
      {"every field", sample},
      {"all empty", test::settingsStream(StoredSettings{})},
      {"bytes after the title", SettingsBytes().raw({1, 0, 0, 0, 2, 0, 0, 0, 13, 0, 0, 0, 2, 'T', 'i', 9, 9}).bytes},
      {"cut in the header", cut(7)},
      {"cut in the file types", cut(20)},
      {"cut in the messages", cut(sample.size() / 2)},
      {"cut in the title", cut(sample.size() - 1)},
      {"no stream", {}},
      {"negative file type count", SettingsBytes().byte(0).word(0).word(21).count(-2).count(0).byte(0).text("x").bytes},
      {"negative message count", head().count(-1).byte(0).text("x").bytes},
      // Counts that a reader wrapping at 32 bits would take for 0 or less.
      {"fifth count byte goes on", head().raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}).byte(0).text("x").bytes},
      {"count beyond 2^31", head().raw({0x80, 0x80, 0x80, 0x80, 0x7F}).byte(0).text("x").bytes},
      {"text count beyond 2^31", head().count(0).byte(0).raw({0x80, 0x80, 0x80, 0x80, 0x70}).bytes},
  };
  for (const auto& c : cases) {
    const bool installed = installSettings(c.stream.data(), uint32_t(c.stream.size()));
    const std::string line = itemLine(dump(settingsImage(c.stream)));
    if (!installed) {
      EXPECT_EQ(line, "  item 1: settings: malformed stream") << c.what;
      continue;
    }
    const Settings& s = settings();
    EXPECT_EQ(line, "  item 1: settings: language " + std::to_string(s.languageCode) + ", " +
                        std::to_string(s.fileTypes.size()) + " file types, " + std::to_string(s.messages.size()) +
                        " messages, " + (s.mdi ? "MDI" : "not MDI") + ", title \"" + stringCView(s.title) + "\"")
        << c.what;
  }
}

}  // namespace
}  // namespace zv::sdk

namespace zv::sdk {
namespace {

// A one-item image whose item is the menu bar: 4: the class list at 8 (no
// classes, one item at 20); 20: the item, its length and stream.
Image menuBarImage(const std::vector<uint8_t>& stream) {
  std::vector<uint32_t> w = {0, 8, 0, 1, 20, ZV_ITEM_MENU_BAR, uint32_t(stream.size())};
  std::vector<uint8_t> padded = stream;
  padded.resize((stream.size() + 3) & ~size_t(3));
  for (size_t i = 0; i < padded.size(); i += 4) w.push_back(le32(padded.data() + i));
  return imageWithData(w, {4, 16});
}

// zvdump lists the menus with the runtime's reader, and calls a stream the
// runtime refuses damaged.
TEST(Dump, MenuBarAsTheRuntimeReadsIt) {
  MenuEntry file;
  file.text = "File";
  MenuEntry quit;
  quit.text = "Quit";
  quit.name = "FileQuit";
  quit.commandKey = "Q";
  quit.classIndex = 3;
  MenuEntry end;
  end.kind = kMenuEntryPlaceholder;
  file.items = {quit, end};
  MenuBarDescription bar;
  bar.menus = {file, end};
  std::vector<uint8_t> stream = writeMenuBarDescription(bar);
  const std::string text = dump(menuBarImage(stream));
  EXPECT_NE(text.find("  item 1: menu bar\n    item \"File\" class 0\n      item \"Quit\" class 3 name \"FileQuit\" key \"Q\"\n"),
            std::string::npos)
      << text;
  stream.pop_back();
  const std::string damaged = dump(menuBarImage(stream));
  EXPECT_NE(damaged.find("  item 1: menu bar: the menu bar ends inside a count\n"), std::string::npos) << damaged;
}

}  // namespace
}  // namespace zv::sdk
