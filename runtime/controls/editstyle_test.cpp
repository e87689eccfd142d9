/*
 * Checks the style-data codec against a fake rich text that stores one format per character.
 * Encoding writes one record per character: a flags byte, the face only where it differs from the
 * previous one, the colour only when it is not black, and the height in pixels. The encoder's
 * reads must grow with the number of runs, not characters, and decoding must write once per run.
 * Decoding must also stop at the text's end and at the last whole record, and cut long face names.
 */
#include "controls/editstyle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zv {
namespace {

// Heights are given in pixels and stored in twips, so the encoder's size byte divides back: 12
// pixels come out as the byte 12.
CharFormat format(const char* face, bool bold, uint8_t r, uint8_t g, uint8_t b, int32_t pixels) {
  CharFormat f;
  copyFaceName(f.face, face);
  f.bold = bold;
  f.red = r, f.green = g, f.blue = b;
  f.heightTwips = pixels * kTwipsPerPixel;
  return f;
}

// A text as one format per character, read and written as a rich-edit
// control would be, counting the calls.
struct FakeText : CharFormatSource, CharFormatSink {
  explicit FakeText(std::vector<CharFormat> f) : chars(std::move(f)) {}
  int32_t length() override { return int32_t(chars.size()); }
  // Answers true only when every character in [start, end) equals the first one, and hands back
  // that format; reads counts the calls so a test can bound them.
  bool uniformFormat(int32_t start, int32_t end, CharFormat& f) override {
    ++reads;
    EXPECT_LE(0, start);
    EXPECT_LT(start, end);
    EXPECT_LE(end, length());
    for (int32_t i = start + 1; i < end; ++i)
      if (!(chars[i] == chars[start])) return false;
    f = chars[start];
    return true;
  }
  void apply(int32_t start, int32_t end, const CharFormat& f) override {
    ++writes;
    ASSERT_LE(0, start);
    ASSERT_LT(start, end);
    ASSERT_LE(end, length());
    for (int32_t i = start; i < end; ++i) chars[i] = f;
  }
  std::vector<CharFormat> chars;
  int reads = 0, writes = 0;
};

// Each int becomes one char, so values such as 0xFF and 0 can be spelled out byte by byte.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

// The same description, written character by character without runs.
std::string perCharacter(const std::vector<CharFormat>& chars) {
  // Flag bits are 1 bold, 2 italic, 4 underline, 8 face follows as a length byte and the name, and
  // 16 colour follows as three bytes; each record ends with the height in pixels, and the first
  // face is compared with kStartFace.
  std::string out;
  std::string previous = kStartFace;
  for (const CharFormat& f : chars) {
    const bool colored = f.red || f.green || f.blue;
    const bool face = previous != f.face;
    out += char((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) | (face ? 8 : 0) | (colored ? 16 : 0));
    if (face) out += char(std::strlen(f.face)) + std::string(f.face);
    if (colored) out += bytes({f.red, f.green, f.blue});
    out += char(f.heightTwips / kTwipsPerPixel);
    previous = f.face;
  }
  return out;
}

TEST(TextStyleData, TwoCharactersOfBoldRedArial) {
  FakeText text({format("Arial", true, 255, 0, 0, 12), format("Arial", true, 255, 0, 0, 12)});
  // 0x19 is bold, face and colour; the second record, 0x11, drops the face because it matches the
  // first, but still repeats the colour.
  EXPECT_EQ(encodeStyleData(text), bytes({0x19, 5, 'A', 'r', 'i', 'a', 'l', 0xFF, 0, 0, 12, 0x11, 0xFF, 0, 0, 12}));
}

TEST(TextStyleData, FaceOnlyWhereItChangesColourOnlyWhenNotBlack) {
  CharFormat sans = format(kStartFace, false, 0, 0, 0, 10);
  CharFormat italic = sans;
  italic.italic = italic.underline = true;
  // The first record carries no face because sans already uses kStartFace, the last repeats it
  // because it differs from Courier New, and 0,0,1 counts as coloured.
  FakeText text({sans, italic, format("Courier New", false, 0, 0, 1, 10), sans});
  EXPECT_EQ(encodeStyleData(text),
            bytes({0x00, 10, 0x06, 10, 0x18, 11, 'C', 'o', 'u', 'r', 'i', 'e', 'r', ' ', 'N', 'e', 'w', 0, 0, 1, 10,
                   0x08, 13, 'M', 'S', ' ', 'S', 'a', 'n', 's', ' ', 'S', 'e', 'r', 'i', 'f', 10}));
}

TEST(TextStyleData, RoundTripsThroughTheSink) {
  std::vector<CharFormat> chars;
  const char* faces[] = {"Arial", "MS Sans Serif", "Times New Roman"};
  for (int i = 0; i < 200; ++i) {
    // Faces change every 7 characters, bold every 5, red from the 11th on, blue every third
    // character and the height every 13, so the runs overlap in many ways.
    CharFormat f = format(faces[(i / 7) % 3], (i / 5) % 2, uint8_t(i / 11 * 9), 0, uint8_t(i % 3 == 0 ? 40 : 0),
                          8 + (i / 13) % 5);
    f.italic = (i / 17) % 2;
    chars.push_back(f);
  }
  FakeText original(chars);
  const std::string data = encodeStyleData(original);
  EXPECT_EQ(data, perCharacter(chars));

  FakeText copy(std::vector<CharFormat>(chars.size()));
  EXPECT_EQ(decodeStyleData(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), copy.length(), copy),
            copy.length());
  for (size_t i = 0; i < chars.size(); ++i) EXPECT_TRUE(copy.chars[i] == chars[i]) << i;
}

TEST(TextStyleData, CallsFollowTheRunsNotTheCharacters) {
  std::vector<CharFormat> chars;
  for (int run = 0; run < 10; ++run)
    for (int k = 0; k < 1000; ++k) chars.push_back(format("Arial", run % 2, 0, 0, 0, 10 + run));
  FakeText text(chars);
  const std::string data = encodeStyleData(text);
  EXPECT_EQ(data, perCharacter(chars));
  // For 10 runs of 1000 characters the encoder must make fewer than 240 reads, far below one read
  // per character.
  EXPECT_LT(text.reads, 10 * 2 * 12);

  FakeText copy(std::vector<CharFormat>(chars.size()));
  decodeStyleData(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), copy.length(), copy);
  // One apply per run of equal records, not one per character.
  EXPECT_EQ(copy.writes, 10);
}

// Data cut anywhere formats the whole records before the cut and leaves the
// rest as it was; nothing past the end is read (the sanitizers watch the
// exact-size copy).
TEST(TextStyleData, ShortDataLeavesTheRestUntouched) {
  // The first record takes 11 bytes and the second (bold, 9 pixels, face kept, black) ends at 13;
  // the third claims a 200-byte face but the data stops one byte into it.
  const std::string data = bytes({0x19, 5, 'A', 'r', 'i', 'a', 'l', 0xFF, 0, 0, 12, 0x01, 9, 0x08, 200, 'x'});
  struct Case {
    size_t cut;
    int32_t formatted;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {6, 0}, {7, 0}, {10, 0}, {11, 1}, {12, 1}, {13, 2}, {14, 2}, {16, 2}};
  const CharFormat untouched = format("Untouched", false, 1, 2, 3, 99);
  for (const Case& c : cases) {
    std::vector<uint8_t> exact(data.begin(), data.begin() + c.cut);
    FakeText text(std::vector<CharFormat>(4, untouched));
    EXPECT_EQ(decodeStyleData(exact.data(), int32_t(exact.size()), 4, text), c.formatted) << c.cut;
    if (c.formatted >= 1) {
      EXPECT_TRUE(text.chars[0] == format("Arial", true, 255, 0, 0, 12));
    }
    if (c.formatted >= 2) {
      EXPECT_TRUE(text.chars[1] == format("Arial", true, 0, 0, 0, 9));
    }
    for (int32_t i = c.formatted; i < 4; ++i) EXPECT_TRUE(text.chars[i] == untouched) << c.cut << " " << i;
  }
}

TEST(TextStyleData, LongFaceNamesAreCut) {
  // The record claims a 255-byte face; all of it is consumed, but only 31 characters are stored.
  std::string data = bytes({0x08, 255}) + std::string(255, 'N') + bytes({10});
  FakeText text(std::vector<CharFormat>(1));
  EXPECT_EQ(decodeStyleData(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), 1, text), 1);
  EXPECT_EQ(std::string(text.chars[0].face), std::string(31, 'N'));
}

TEST(TextStyleData, DataLongerThanTheTextStopsAtTheText) {
  // Three records for a text of two characters: the second (italic) is applied, and the third
  // (underline) is not.
  const std::string data = bytes({0x01, 10, 0x02, 11, 0x04, 12});
  FakeText text(std::vector<CharFormat>(2));
  EXPECT_EQ(decodeStyleData(reinterpret_cast<const uint8_t*>(data.data()), int32_t(data.size()), 2, text), 2);
  EXPECT_TRUE(text.chars[1].italic);
  EXPECT_FALSE(text.chars[1].underline);
}

}  // namespace
}  // namespace zv
