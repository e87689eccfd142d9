/*
 * Tests face mapping, face-name cutting, the script-to-charset lookup and the shared font list.
 * The list tests install a NativeFonts that records each request. They then put back the previous
 * NativeFonts and script, so the process-wide state is left as they found it.
 */
#include "graphics/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zv {
namespace {

TEST(FaceMapping, ClassicNamesBecomeInstalledFonts) {
  struct Case {
    const char* given;
    const char* used;
  } cases[] = {
      {"System", "MS Sans Serif"},  {"Application", "MS Sans Serif"}, {"Geneva", "MS Sans Serif"},
      {"geneva", "MS Sans Serif"},  {"Courier", "Courier New"},       {"Times", "Times New Roman"},
      {"Helvetica", "Arial"},       {"Osaka", "MS UI Gothic"},        {"Arial", "Arial"},
      {"Courier New", "Courier New"}, {"", ""},
  };
  // Case is ignored ("geneva"), and unknown names, the empty one included, come back unchanged.
  for (const Case& c : cases) EXPECT_EQ(mappedFace(c.given), c.used) << c.given;
}

TEST(FaceName, CutToTheFieldWithATerminator) {
  const std::string longName(255, 'F');
  char field[kFaceFieldSize];
  // Filling the field with 'x' first shows that the copy zero-fills everything after the name.
  std::memset(field, 'x', sizeof field);
  copyFaceName(field, longName);
  EXPECT_EQ(std::string(field), std::string(31, 'F'));
  EXPECT_EQ(field[31], 0);

  copyFaceName(field, "Arial");
  EXPECT_STREQ(field, "Arial");
  EXPECT_EQ(field[31], 0);
}

TEST(FontCharset, FollowsTheScript) {
  struct Case {
    int32_t script;
    uint8_t charset;
  } cases[] = {{13, 128}, {21, 136}, {12, 177}, {14, 178}, {16, 161}, {19, 162},
               {24, 222}, {34, 204}, {0, 1},    {1, 1},    {-5, 1}};
  // Scripts without an entry, negative ones included, fall back to charset 1.
  for (const Case& c : cases) EXPECT_EQ(charsetForScript(c.script), c.charset) << c.script;
}

struct RecordingFonts : NativeFonts {
  void* create(const FontRequest& r) override {
    made.push_back(r);
    // Handles are 1, 2, 3… by request count, so each made font is distinct and none is null.
    return reinterpret_cast<void*>(uintptr_t(made.size()));
  }
  void destroy(void* font) override { destroyed.push_back(uintptr_t(font)); }
  std::vector<FontRequest> made;
  std::vector<uintptr_t> destroyed;
};

class SharedFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = setNativeFonts(&fonts);
    script = fontScript();
  }
  void TearDown() override {
    setNativeFonts(previous);
    setFontScript(script);
  }
  RecordingFonts fonts;
  NativeFonts* previous;
  int32_t script;
};

TEST_F(SharedFonts, OneNativeFontPerDescriptionUntilTheLastRelease) {
  // Counts are taken relative to before, since the list is shared by the whole process.
  const int32_t before = sharedFontCount();
  FontDescription a{"Helvetica", true, false, false, 12};
  FontDescription sameButCase{"HELVETICA", true, false, false, 12};
  FontDescription bigger{"Helvetica", true, false, false, 13};
  void* f1 = acquireFont(a);
  void* f2 = acquireFont(sameButCase);
  void* f3 = acquireFont(bigger);
  EXPECT_EQ(f1, f2);
  EXPECT_NE(f1, f3);
  ASSERT_EQ(fonts.made.size(), 2u);
  EXPECT_EQ(sharedFontCount(), before + 2);

  // The first release only drops the shared font's count to 1; the second release destroys it.
  releaseFont(f1);
  EXPECT_TRUE(fonts.destroyed.empty());
  releaseFont(f2);
  ASSERT_EQ(fonts.destroyed.size(), 1u);
  EXPECT_EQ(fonts.destroyed[0], uintptr_t(f1));
  releaseFont(f3);
  EXPECT_EQ(sharedFontCount(), before);
  releaseFont(nullptr);
}

TEST_F(SharedFonts, RequestCarriesHeightWeightStyleCharsetAndMappedFace) {
  // Script 13 must give charset 128 in the request, and Osaka must be mapped to MS UI Gothic.
  setFontScript(13);
  void* f = acquireFont({"Osaka", false, true, true, 9});
  void* g = acquireFont({std::string(300, 'Q'), true, false, false, 20});
  ASSERT_EQ(fonts.made.size(), 2u);
  const FontRequest& r = fonts.made[0];
  EXPECT_EQ(r.height, -9);
  EXPECT_EQ(r.weight, 400);
  EXPECT_TRUE(r.italic);
  EXPECT_TRUE(r.underline);
  EXPECT_EQ(r.charset, 128);
  EXPECT_STREQ(r.face, "MS UI Gothic");
  EXPECT_EQ(fonts.made[1].weight, 700);
  // The 300-byte face is cut to the field's 31 bytes.
  EXPECT_EQ(std::strlen(fonts.made[1].face), 31u);
  releaseFont(f);
  releaseFont(g);
}

}  // namespace
}  // namespace zv
