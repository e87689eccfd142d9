#include "dump.h"

#include <gtest/gtest.h>

#include "relocstream.h"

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
      {{0, 8, 1, 0x999, 0}, {4}, "  class 0: malformed descriptor\n"},
      // A handler whose event name does not lead to a string record.
      {{0, 8, 1, 20, 0, 0, 24, 0, uint32_t(-1), 0, 0, 0, 0, 1, 0x7777, 0, 0}, {4, 12}, "  class 0: malformed descriptor\n"},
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
  auto named = [&](uint32_t head, const std::string& name) {
    Bytes& l = im.blocks[image::kLinks];
    l.push_back(1);
    appendLe32(l, head);
    l.push_back(uint8_t(name.size()));
    l.insert(l.end(), name.begin(), name.end());
  };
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

}  // namespace
}  // namespace zv::sdk
