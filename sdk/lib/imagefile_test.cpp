/*
 * Tests the image file and packing paths together. An Image is serialised with imageFileBytes or
 * pack and read back with parseImageBytes, and it must return the same blocks and resources and
 * report which form it found. Other cases damage the bytes, the two locator words or single
 * blocks. They check that parseImageBytes, pack, readLocator and checkImage refuse each one with
 * the exact message shown.
 */
#include "imagefile.h"

#include <gtest/gtest.h>

#include "testpe.h"

namespace zv::sdk {
namespace {

// An image whose entry point is code offset 0 and whose code calls one
// service twice (a chain of two sites).
Image smallImage() {
  // Each call's rel32 field holds the code offset of the next call's field, ending with 0, as
  // linkRecords writes chains. The field at 1 holds 6, and the field at 6 holds 0.
  Image im;
  im.blocks[image::kCode] = {0xE8, 6, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0xC3};
  Bytes& links = im.blocks[image::kLinks];
  links = {1, 1, 0, 0, 0, 10};
  for (char c : std::string("RuntimeRun")) links.push_back(uint8_t(c));
  // The two data words that follow are the entry point and the class list, both 0, so the entry
  // point is code offset 0.
  im.blocks[image::kData] = {0, 0, 0, 0, 0, 0, 0, 0};
  // Read little-endian, the relocation bytes form opcode 0x4000: one code-base run of one word at
  // data offset 0, which relocates the entry point word.
  im.blocks[image::kRelocations] = {0x00, 0x40};
  return im;
}

TEST(ImageFile, ImageFileKeepsBlocksAndTrailingResourceBlock) {
  Image im = smallImage();
  im.hasResources = true;
  im.resources = {0, 0, 0, 0};
  Image back;
  Form form;
  std::string error;
  // An image file with resources must come back with every block and the resource bytes unchanged,
  // and parseImageBytes must report Form::kImageFile.
  ASSERT_TRUE(parseImageBytes(imageFileBytes(im), back, form, error)) << error;
  EXPECT_EQ(form, Form::kImageFile);
  for (int b = 0; b < image::kBlockCount; ++b) EXPECT_EQ(back.blocks[b], im.blocks[b]);
  EXPECT_TRUE(back.hasResources);
  EXPECT_EQ(back.resources, im.resources);
}

TEST(ImageFile, TruncatedImageFileIsRefused) {
  Bytes bytes = imageFileBytes(smallImage());
  // Without resources the relocation stream is the last thing in the file, so dropping one byte
  // cuts its 2 bytes short.
  bytes.resize(bytes.size() - 1);
  Image back;
  Form form;
  std::string error;
  EXPECT_FALSE(parseImageBytes(bytes, back, form, error));
  EXPECT_EQ(error, "its relocation stream (2 bytes) runs past the end of the file");
}

TEST(ImageFile, PackWritesLocatorAndParsesBack) {
  const test::TestPe pe = test::makeTestPe();
  Image im = smallImage();
  im.hasResources = true;
  im.resources = {0, 0, 0, 1, 0, 0, 0, 0, 0xAB};
  Bytes exe;
  std::string error;
  ASSERT_TRUE(pack(pe.bytes, im, exe, error)) << error;
  // The locator's two little-endian words give the image's offset and the resource block's offset.
  // The image is appended right after the runtime's bytes, and the resources come last.
  const uint32_t imageOffset = le32(exe.data() + pe.locator), resources = le32(exe.data() + pe.locator + 4);
  EXPECT_EQ(imageOffset, pe.bytes.size());
  EXPECT_EQ(resources, exe.size() - im.resources.size());
  Image back;
  Form form;
  ASSERT_TRUE(parseImageBytes(exe, back, form, error)) << error;
  EXPECT_EQ(form, Form::kPacked);
  for (int b = 0; b < image::kBlockCount; ++b) EXPECT_EQ(back.blocks[b], im.blocks[b]);
  EXPECT_EQ(back.resources, im.resources);

  // A packed executable is not a runtime to pack onto.
  Bytes twice;
  // Packing onto an executable whose locator already points at an image is refused.
  EXPECT_FALSE(pack(exe, im, twice, error));
  EXPECT_EQ(error, "the runtime already carries an image; give the runtime itself");
}

TEST(ImageFile, WithoutResourcesTheLocatorSaysNone) {
  const test::TestPe pe = test::makeTestPe();
  Bytes exe;
  std::string error;
  ASSERT_TRUE(pack(pe.bytes, smallImage(), exe, error));
  // With no resources, the second locator word holds kNoResources rather than an offset.
  EXPECT_EQ(le32(exe.data() + pe.locator + 4), kNoResources);
  Image back;
  Form form;
  ASSERT_TRUE(parseImageBytes(exe, back, form, error));
  EXPECT_FALSE(back.hasResources);
}

TEST(ImageFile, LocatorProblemsAreNamed) {
  struct Case {
    test::TestPe pe;
    const char* error;
  } cases[] = {
      {test::makeTestPe("OTHER"), "the executable has no locator resource (ZEVURI 101); is it the runtime?"},
      {test::makeTestPe("ZEVURI", 102), "the executable has no locator resource (ZEVURI 101); is it the runtime?"},
      {test::makeTestPe("ZEVURI", 101, 4), "the locator resource is malformed"},
  };
  for (const Case& c : cases) {
    PackedLayout layout;
    bool packed;
    std::string error;
    // In order, the cases are a wrong resource type name, a wrong id under the right name, and a
    // locator that fails the size or shape checks.
    EXPECT_FALSE(readLocator(c.pe.bytes, layout, packed, error));
    EXPECT_EQ(error, c.error);
  }
  // Cut anywhere before the end of its resources (the type name is last),
  // the executable is refused, never read past its end.
  const test::TestPe pe = test::makeTestPe();
  // Every third prefix length below 0x26E is tried, and each must be refused without reading past
  // the cut.
  for (size_t n = 0; n < 0x26E; n += 3) {
    Bytes cut(pe.bytes.begin(), pe.bytes.begin() + n);
    PackedLayout layout;
    bool packed;
    std::string error;
    EXPECT_FALSE(readLocator(cut, layout, packed, error)) << n;
  }
}

TEST(ImageFile, RepackingKeepsResourcesBesideTheProgram) {
  const test::TestPe pe = test::makeTestPe();
  Bytes exe, again;
  std::string error;
  ASSERT_TRUE(pack(pe.bytes, smallImage(), exe, error));
  // The locator's resource word is set to 0 by hand. Parsing then gives no resources, and
  // repacking the parsed image must reproduce the same bytes, 0 word included.
  putLe32(exe.data() + pe.locator + 4, 0);  // "data3.dat" in the current folder
  Image back;
  Form form;
  ASSERT_TRUE(parseImageBytes(exe, back, form, error));
  EXPECT_FALSE(back.hasResources);
  ASSERT_TRUE(pack(pe.bytes, back, again, error));
  EXPECT_EQ(again, exe);
}

TEST(ImageFile, ResourceOffsetInsideTheImageIsRefused) {
  const test::TestPe pe = test::makeTestPe();
  Bytes exe;
  std::string error;
  ASSERT_TRUE(pack(pe.bytes, smallImage(), exe, error));
  // The image starts at pe.bytes.size(), so this offset points 4 bytes into the image itself.
  putLe32(exe.data() + pe.locator + 4, uint32_t(pe.bytes.size() + 4));
  Image back;
  Form form;
  EXPECT_FALSE(parseImageBytes(exe, back, form, error));
  EXPECT_EQ(error, "its resource block offset lies outside the space after the image");
}

TEST(ImageFile, CheckImageMakesTheLoadersChecks) {
  std::string error;
  EXPECT_TRUE(checkImage(smallImage(), error)) << error;

  struct Case {
    void (*spoil)(Image&);
    const char* error;
  } cases[] = {
      {[](Image& im) { im.blocks[image::kData].resize(4); }, "its data block is too short to hold the entry point"},
      {[](Image& im) { im.blocks[image::kData][0] = 11; }, "its entry point lies outside its code block"},
      {[](Image& im) { im.blocks[image::kCode][6] = 100; },
       "a call of RuntimeRun at code offset 0x64 lies outside the code block"},
      {[](Image& im) { im.blocks[image::kCode][6] = 1; }, "the calls of RuntimeRun loop or overlap at code offset 0x1"},
      {[](Image& im) { im.blocks[image::kRelocations] = {0x02, 0x40}; },
       "relocation opcode 0 (0x4002) runs past the end of the data block"},
  };
  for (const Case& c : cases) {
    Image im = smallImage();
    c.spoil(im);
    EXPECT_FALSE(checkImage(im, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace zv::sdk
