// Pixel rules checked exactly: drawing into a memory bitmap through the GDI
// surface and reading the pixels back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "graphics/fonts.h"
#include "graphics/gdisurface_win.h"
#include "graphics/graphics.h"
#include "graphics/graphicsclasses.h"
#include "graphics/picture.h"
#include "graphics/printing.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

namespace zv {
namespace {

// The bitmap is kSize square, and any pixel not equal to kWhite counts as inked.
constexpr int kSize = 64;
constexpr uint32_t kWhite = 0xFFFFFF;
using Pixels = std::set<std::pair<int, int>>;

class MemoryBitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), graphicsClasses()});
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so row y starts at bits[y * kSize], which at() and
    // inked() rely on; at 32 bits a pixel read as a uint32 is 0x00RRGGBB, the same layout as the
    // runtime's colour values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* b = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &b, nullptr, 0);
    bits = static_cast<uint32_t*>(b);
    dc = CreateCompatibleDC(nullptr);
    // The bitmap previously selected into the DC is kept so TearDown can put it back before the DC
    // and bitmap are deleted.
    old = SelectObject(dc, bitmap);
    // With baseline alignment the y given to a drawn string is its baseline row, which the string
    // test measures against.
    SetTextAlign(dc, TA_BASELINE);
    clear();
    g = newGraphics(std::make_unique<DcSurface>(dc, kSize, kSize));
  }
  void TearDown() override {
    if (g) unlockObject(&g->header);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void clear() {
    // GDI may batch drawing, so each direct read or write of the bits is preceded by a flush.
    GdiFlush();
    for (int i = 0; i < kSize * kSize; ++i) bits[i] = kWhite;
  }
  uint32_t at(int x, int y) {
    GdiFlush();
    // Only the low 24 bits hold the colour; the top byte is masked off before comparing.
    return bits[y * kSize + x] & 0xFFFFFF;
  }
  Pixels inked() {
    GdiFlush();
    Pixels p;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if ((bits[y * kSize + x] & 0xFFFFFF) != kWhite) p.insert({x, y});
    return p;
  }
  // Height of the band from the topmost to the lowest inked row, inclusive: ink on rows 12 and 20
  // gives 9, and no ink gives 0.
  static int rows(const Pixels& p) {
    std::set<int> r;
    for (auto& [x, y] : p) r.insert(y);
    return r.empty() ? 0 : *r.rbegin() - *r.begin() + 1;
  }
  HBITMAP bitmap = nullptr;
  uint32_t* bits = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  GraphicsObject* g = nullptr;
};

TEST_F(MemoryBitmap, LinesAreTheSameFromEitherEndAndIncludeBoth) {
  RuntimeGraphicsDrawLine(g, 10, 10, 0, 0);
  const Pixels backward = inked();
  clear();
  RuntimeGraphicsDrawLine(g, 0, 0, 10, 10);
  const Pixels forward = inked();
  EXPECT_EQ(backward, forward);
  // A diagonal from (0,0) to (10,10) inks exactly 11 pixels, so both endpoints are drawn.
  EXPECT_EQ(forward.size(), 11u);
  EXPECT_TRUE(forward.count({0, 0}));
  EXPECT_TRUE(forward.count({10, 10}));
}

// The pen grows downward from the line: height 3 on y = 5 inks rows 5, 6 and 7, each from x 2 to
// 12 inclusive.
TEST_F(MemoryBitmap, PenHeightThreeDrawsThreeLinesOnePixelApart) {
  graphicsPenHeightSetter(g, 0, 3);
  RuntimeGraphicsDrawLine(g, 2, 5, 12, 5);
  Pixels expected;
  for (int y = 5; y < 8; ++y)
    for (int x = 2; x <= 12; ++x) expected.insert({x, y});
  EXPECT_EQ(inked(), expected);
}

// A framed rect of width 10 at x 0 inks columns 0 and 10 (w + 1 columns), while a fill of width 4
// at 20 covers only 20 to 23.
TEST_F(MemoryBitmap, RectanglesTouchBothEdgeColumns) {
  graphicsForeColorSetter(g, 0, 0xFF0000);
  RuntimeGraphicsDrawRect(g, 0, 0, 10, 10);
  EXPECT_EQ(at(0, 5), 0xFF0000u);
  EXPECT_EQ(at(10, 5), 0xFF0000u);
  EXPECT_EQ(at(5, 10), 0xFF0000u);
  EXPECT_EQ(at(5, 5), kWhite);
  EXPECT_EQ(at(11, 5), kWhite);
  RuntimeGraphicsFillRect(g, 20, 20, 4, 4);
  EXPECT_EQ(at(23, 23), 0xFF0000u);
  EXPECT_EQ(at(24, 24), kWhite);
  // ClearRect over the whole bitmap brings every pixel back to white.
  RuntimeGraphicsClearRect(g, 0, 0, 64, 64);
  EXPECT_TRUE(inked().empty());
}

TEST_F(MemoryBitmap, ForeColorReadsBackAsSet) {
  graphicsForeColorSetter(g, 0, 0xFF0000);
  EXPECT_EQ(graphicsForeColorGetter(g, 0), 16711680);
  // The pixel setter takes the colour first, then the Graphics and the point.
  graphicsPixelSetter(0x123456, g, 3, 4);
  EXPECT_EQ(graphicsPixelGetter(g, 3, 4), 0x123456);
  EXPECT_EQ(at(3, 4), 0x123456u);
}

// The text contains spaces so that a wrap width can break it into several lines.
TEST_F(MemoryBitmap, StringsSitOnTheBaselineAndWrapOnlyWhenAsked) {
  STRING text = stringFromText("HH HH HH HH");
  const int32_t ascent = RuntimeGraphicsTextAscent(g);
  ASSERT_GT(ascent, 0);
  RuntimeGraphicsDrawString(g, text, 1, 30, 0);
  const Pixels one = inked();
  ASSERT_FALSE(one.empty());
  int bottom = 0, top = kSize;
  for (auto& [x, y] : one) bottom = std::max(bottom, y), top = std::min(top, y);
  EXPECT_EQ(bottom, 29);  // capitals end on the row above the baseline
  EXPECT_GE(top, 30 - ascent);
  clear();
  // With a wrap width of 50 starting at x 1, ink must span more than two single-line heights and
  // never pass x 51.
  RuntimeGraphicsDrawString(g, text, 1, 12, 50);
  EXPECT_GT(rows(inked()), 2 * rows(one));
  for (auto& [x, y] : inked()) EXPECT_LE(x, 51);
  stringUnlock(text);
}

TEST_F(MemoryBitmap, PicturesDrawAtNaturalSizeOrStretched) {
  PictureObject* p = newPicture(3, 2, 32);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  // None of these colours is white, so inked() counts every drawn picture pixel.
  const int32_t colours[2][3] = {{0x110000, 0x220000, 0x330000}, {0x000011, 0x000022, 0x000033}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rgbSurfaceSetPixel(s, x, y, colours[y][x]);
  RuntimeGraphicsDrawPicture(g, p, 5, 6, kNaturalSize, kNaturalSize, 0, 0, kNaturalSize, kNaturalSize);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(5 + x, 6 + y), uint32_t(colours[y][x])) << x << "," << y;
  EXPECT_EQ(inked().size(), 6u);
  clear();
  // The bottom-right pixel alone, doubled.
  RuntimeGraphicsDrawPicture(g, p, 0, 0, 2, 2, 2, 1, 1, 1);
  EXPECT_EQ(inked().size(), 4u);
  EXPECT_EQ(at(1, 1), 0x000033u);
  // The surface holds its own reference to the picture, so both are released.
  unlockObject(&s->header);
  unlockObject(&p->header);
}

TEST_F(MemoryBitmap, PictureGraphicsDrawIntoThePixelsAndStopWhenThePictureGoes) {
  PictureObject* p = newPicture(8, 8, 32);
  GraphicsObject* pg = pictureGraphicsGetter(p, 0);
  ASSERT_NE(pg, nullptr);
  graphicsForeColorSetter(pg, 0, 0x00FF00);
  // A fill at (2,2) of size 3 covers 2 to 4, so (4,4) turns green and (5,5) keeps the new
  // picture's white.
  RuntimeGraphicsFillRect(pg, 2, 2, 3, 3);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 4, 4), 0x00FF00);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 5, 5), 0xFFFFFF);
  unlockObject(&s->header);
  // Releasing the surface and the picture destroys the picture, which detaches the Graphics' port;
  // pg survives only through the test's reference.
  unlockObject(&p->header);
  RuntimeGraphicsFillRect(pg, 0, 0, 8, 8);  // the picture is gone: nothing happens
  // A detached Graphics reports zero width.
  EXPECT_EQ(graphicsWidthGetter(pg, 0), 0);
  unlockObject(&pg->header);
}

// Each icon drawn at (10,12) must stay within x 10 to 41 and y 12 to 43.
TEST_F(MemoryBitmap, IconsAreThirtyTwoSquare) {
  void (*const draws[])(GraphicsObject*, int32_t, int32_t) = {graphicsDrawStopIcon, graphicsDrawNoteIcon,
                                                              graphicsDrawCautionIcon};
  for (auto draw : draws) {
    clear();
    draw(g, 10, 12);
    const Pixels p = inked();
    EXPECT_FALSE(p.empty());
    for (auto& [x, y] : p) {
      EXPECT_TRUE(x >= 10 && x < 42 && y >= 12 && y < 44) << x << "," << y;
    }
  }
}

// Text is drawn in the shared font that a control of the same description
// uses: the classic face mapped, the size in pixels, the script's character
// set; the font goes back to the shared list when the port goes.
TEST_F(MemoryBitmap, TextUsesTheSharedFontOfItsDescription) {
  const int32_t fontsBefore = sharedFontCount();
  STRING face = stringFromText("Osaka");
  STRING text = stringFromText("H");
  graphicsTextFontSetter(g, 0, face);
  graphicsTextSizeSetter(g, 0, 12);
  graphicsBoldSetter(g, 0, 1);
  RuntimeGraphicsDrawString(g, text, 1, 30, 0);
  HGDIOBJ used = GetCurrentObject(dc, OBJ_FONT);
  LOGFONTA f{};
  ASSERT_EQ(GetObjectA(used, sizeof f, &f), int(sizeof f));
  // A negative LOGFONT height gives the character height in pixels, so size 12 maps to -12.
  EXPECT_EQ(f.lfHeight, -12);
  EXPECT_STREQ(f.lfFaceName, "MS UI Gothic");
  // 700 is the bold weight.
  EXPECT_EQ(f.lfWeight, 700);
  EXPECT_EQ(f.lfCharSet, charsetForScript(fontScript()));
  FontDescription same;
  same.face = "Osaka";
  same.size = 12;
  same.bold = true;
  // Acquiring the same description must return the very font the Graphics selected; releasing it
  // hands back only this extra reference.
  void* shared = acquireFont(same);
  EXPECT_EQ(shared, used);
  releaseFont(shared);
  // While g lives, it holds one entry of the shared list.
  EXPECT_EQ(sharedFontCount(), fontsBefore + 1);
  unlockObject(&g->header);
  g = nullptr;
  // Releasing the Graphics returns its font to the shared list, bringing the count back.
  EXPECT_EQ(sharedFontCount(), fontsBefore);
  stringUnlock(text);
  stringUnlock(face);
}

TEST_F(MemoryBitmap, NoGdiObjectOutlivesTenThousandCallsOfEveryKind) {
  PictureObject* p = newPicture(4, 4, 32);
  STRING text = stringFromText("Text");
  STRING face = stringFromText("Arial");
  // Counts the GDI handles the process currently holds.
  auto count = [] { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); };
  auto burst = [&] {
    for (int i = 0; i < 10000; ++i) {
      graphicsPenWidthSetter(g, 0, 1 + i % 3);
      graphicsForeColorSetter(g, 0, i * 97);
      RuntimeGraphicsDrawLine(g, 0, 0, 20, i % 20);
      RuntimeGraphicsDrawRect(g, 1, 1, 5, 5);
      RuntimeGraphicsFillRect(g, 1, 1, 5, 5);
      RuntimeGraphicsDrawOval(g, 1, 1, 5, 5);
      RuntimeGraphicsFillRoundRect(g, 1, 1, 9, 9, 3, 3);
      graphicsTextSizeSetter(g, 0, 8 + i % 5);
      graphicsBoldSetter(g, 0, i & 1);
      if (i % 100 == 0) graphicsTextFontSetter(g, 0, face);
      RuntimeGraphicsDrawString(g, text, 2, 20, i % 2 ? 0 : 30);
      RuntimeGraphicsStringWidth(g, text);
      RuntimeGraphicsDrawPicture(g, p, 0, 0, kNaturalSize, kNaturalSize, 0, 0, kNaturalSize, kNaturalSize);
      graphicsDrawNoteIcon(g, 0, 0);
      graphicsPixelSetter(i, g, 1, 1);
    }
  };
  // The first burst is not measured, since it may create objects that are cached for later use.
  burst();  // the first round may load shared objects once
  const DWORD before = count();
  burst();
  // Across the second burst of 10000 rounds, every call kind together must leave the handle count
  // unchanged.
  EXPECT_EQ(count(), before);
  // A surface that goes deletes what it made.
  unlockObject(&g->header);
  g = nullptr;
  // Destroying the surface may free handles it made, so the count can only stay the same or drop.
  EXPECT_LE(count(), before);
  stringUnlock(face);
  stringUnlock(text);
  unlockObject(&p->header);
}

TEST(Printing, WithoutAPrinterNothingOpensAndNilComesBack) {
  installClassTables({objectClasses(), graphicsClasses()});
  EXPECT_EQ(RuntimeOpenPrinter(nullptr), nullptr);
  EXPECT_EQ(RuntimeOpenPrinterDialog(nullptr), nullptr);
  // A nil Graphics passed to NextPage must simply return.
  RuntimeGraphicsNextPage(nullptr);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(SystemFormats, PngDecodesThroughTheSystemAndJunkGivesAnEmptyPicture) {
  installClassTables({objectClasses(), graphicsClasses()});
  // 2 × 2: red, blue over green, white.
  const uint8_t png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                         0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD,
                         0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
                         0xCF, 0x00, 0x04, 0xFF, 0x41, 0xE8, 0xFF, 0xFF, 0xFF, 0x00, 0x1F, 0xEE, 0x05, 0xFB, 0x6D,
                         0xDC, 0xCE, 0xAD, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  PictureObject* p = pictureFromData(png, sizeof png);
  // The data decodes through the system decoder to a picture two pixels wide.
  ASSERT_EQ(pictureWidthGetter(p, 0), 2);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 0, 0), 0xFF0000);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 1, 0), 0x0000FF);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 0, 1), 0x00FF00);
  unlockObject(&s->header);
  unlockObject(&p->header);
  uint8_t broken[sizeof png];
  std::memcpy(broken, png, sizeof png);
  broken[45] ^= 0xFF;  // inside the compressed data
  // Three bad inputs, the corrupted file and the valid file cut to 8 and to 30 bytes, must each
  // still give a picture, no wider than the real one.
  for (size_t n : {sizeof png, size_t(8), size_t(30)}) {
    PictureObject* q = pictureFromData(n == sizeof png ? broken : png, n);
    ASSERT_NE(q, nullptr);
    EXPECT_LE(pictureWidthGetter(q, 0), 2);
    unlockObject(&q->header);
  }
}

}  // namespace
}  // namespace zv
