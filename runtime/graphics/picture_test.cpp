/*
 * Exercises Picture objects only through their C entry points, on class tables installed fresh for
 * each test. The fixture compares the live object count before and after every test, so each test
 * must unlock exactly the references it was handed, including those for empty pictures and
 * surfaces. An extra or a missing unlock shows up as a count mismatch in TearDown.
 */
#include "graphics/picture.h"

#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "graphics/dibtestdata.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"

namespace zv {
namespace {

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), graphicsClasses()});
    // Counted after the tables are installed, so only objects the test itself makes or leaks move
    // the count.
    live = liveObjectCount();
  }
  void TearDown() override { EXPECT_EQ(liveObjectCount(), live); }
  int32_t live = 0;
};

TEST_F(Pictures, NewPicturesAreWhiteAndSized) {
  PictureObject* p = newPicture(3, 2, 32);
  EXPECT_EQ(pictureWidthGetter(p, 0), 3);
  EXPECT_EQ(pictureHeightGetter(p, 0), 2);
  EXPECT_EQ(pictureImageCountGetter(p, 0), 1);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 2, 1), 0xFFFFFF);
  unlockObject(&p->header);
  // The surface holds the picture: its pixels are still there.
  rgbSurfaceSetPixel(s, 2, 1, 0x123456);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 2, 1), 0x123456);
  unlockObject(&s->header);
}

TEST_F(Pictures, PixelAccessOutsideThePictureIsIgnored) {
  PictureObject* p = newPicture(2, 2, 32);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
  // The last pair puts both coordinates at the int32 extremes at once. Every write uses colour 0,
  // and the loop below checks that none of them reached the four white pixels.
  const int32_t outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}};
  for (const auto& at : outside) {
    rgbSurfaceSetPixel(s, at[0], at[1], 0);
    EXPECT_EQ(rgbSurfaceGetPixel(s, at[0], at[1]), 0);
  }
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(rgbSurfaceGetPixel(s, x, y), 0xFFFFFF);
  unlockObject(&s->header);
  unlockObject(&p->header);
}

TEST_F(Pictures, EmptyPicturesAnswerNothing) {
  // Zero width, negative height and null data each give a real, empty picture object rather than
  // null, so each one still needs its unlock.
  for (PictureObject* p : {newPicture(0, 5, 32), newPicture(5, -1, 32), pictureFromData(nullptr, 0)}) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pictureWidthGetter(p, 0), 0);
    EXPECT_EQ(pictureImageCountGetter(p, 0), 0);
    EXPECT_EQ(pictureRGBSurfaceGetter(p, 0), nullptr);
    EXPECT_EQ(pictureGraphicsGetter(p, 0), nullptr);
    EXPECT_EQ(lockPictureDescription(p), nullptr);
    unlockObject(&p->header);
  }
  // A nil picture or a nil surface answers 0 instead of failing.
  EXPECT_EQ(pictureWidthGetter(nullptr, 0), 0);
  EXPECT_EQ(rgbSurfaceGetPixel(nullptr, 0, 0), 0);
}

TEST_F(Pictures, DataOfEachKindReadsOrGivesAnEmptyPicture) {
  const std::vector<uint8_t> dib = testdib::rgb24();
  const uint32_t pixels[] = {1, 2};
  const std::vector<uint8_t> bmp = writeBmpFile(pixels, 2, 1);
  // Starts like a .bmp file but reads as nothing. Its surface is null, which is why the loop
  // guards the unlock and expects 0 from reading a null surface.
  const uint8_t junk[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  struct Case {
    const uint8_t* data;
    size_t size;
    int32_t width, topLeft;
  } cases[] = {
      {dib.data(), dib.size(), 2, 0xFF0000},
      {bmp.data(), bmp.size(), 2, 1},
      {junk, sizeof junk, 0, 0},
  };
  for (const Case& c : cases) {
    PictureObject* p = pictureFromData(c.data, c.size);
    EXPECT_EQ(pictureWidthGetter(p, 0), c.width);
    RGBSurfaceObject* s = pictureRGBSurfaceGetter(p, 0);
    EXPECT_EQ(rgbSurfaceGetPixel(s, 0, 0), c.topLeft);
    if (s) unlockObject(&s->header);
    unlockObject(&p->header);
  }
}

TEST_F(Pictures, PlugInsBuildFromDibsAndDescriptions) {
  const std::vector<uint8_t> dib = testdib::bitfields565();
  // The plug-in entry point takes only a pointer, with no size, so the data's own header bounds
  // the read.
  PictureObject* p = ZOVABuildPictureFromDIB(dib.data());
  ASSERT_NE(p, nullptr);
  PictureDescription* d = lockPictureDescription(p);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->width, 1);
  // A one-pixel row at 32 bits a pixel takes 4 bytes.
  EXPECT_EQ(d->rowBytes, 4);
  EXPECT_EQ(d->pixels[0], 0xFF00FFu);
  // The copy is read only after p's reference is dropped, so it must keep pixels of its own.
  PictureObject* copy = ZOVABuildPictureFromPictureDescription(d);
  unlockPictureDescription(p);
  unlockPictureDescription(p);  // unbalanced: ignored
  unlockObject(&p->header);
  ASSERT_NE(copy, nullptr);
  RGBSurfaceObject* s = pictureRGBSurfaceGetter(copy, 0);
  EXPECT_EQ(rgbSurfaceGetPixel(s, 0, 0), 0xFF00FF);
  unlockObject(&s->header);
  unlockObject(&copy->header);
  const uint8_t bad[64] = {40};
  EXPECT_EQ(ZOVABuildPictureFromDIB(bad), nullptr);
  EXPECT_EQ(ZOVABuildPictureFromDIB(nullptr), nullptr);
  uint32_t four[4] = {};
  // A 24-bit description is refused; only the 32-bit layout builds.
  PictureDescription wrong{2, 2, 24, 8, four};
  EXPECT_EQ(ZOVABuildPictureFromPictureDescription(&wrong), nullptr);
}

TEST_F(Pictures, OnlyImageZeroIsIndexedAndTransparencyIsKept) {
  PictureObject* p = newPicture(1, 1, 32);
  // Index 0 hands back the picture itself with a new reference, released just below.
  PictureObject* first = pictureIndexedImage(p, 0);
  EXPECT_EQ(first, p);
  unlockObject(&first->header);
  EXPECT_EQ(pictureIndexedImage(p, 1), nullptr);
  EXPECT_EQ(pictureMaskGetter(p, 0), nullptr);
  // Any nonzero value is stored as the flag 1.
  pictureTransparentSetter(p, 0, 7);
  EXPECT_EQ(pictureTransparentGetter(p, 0), 1);
  unlockObject(&p->header);
}

}  // namespace
}  // namespace zv
