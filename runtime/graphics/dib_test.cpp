/*
 * Tests the DIB reader. Each supported depth decodes to pixels with rows top first, and the size
 * its header announces matches its bytes. Every truncated prefix and every forged header is
 * refused. Formats are told apart by signature. A written .bmp file reads back unchanged, also
 * with a gap before the bits.
 */
#include "graphics/dib.h"

#include <gtest/gtest.h>

#include "graphics/dibtestdata.h"

namespace zv {
namespace {

using Pixels = std::vector<uint32_t>;

// The expected pixels are traced from the samples. In rgb24 the top row is stored last and comes
// back first. palette4's bytes 0x10 0x10 hold indices 1, 0, 1, so the pixels are entry 1
// (0xAABBCC), entry 0 (0x112233) and entry 1 again. 0xF81F under 5-6-5 masks is full red and blue,
// 0xFF00FF.
TEST(DibReader, ReadsEachDepthRowsTopFirst) {
  struct Case {
    std::vector<uint8_t> dib;
    int32_t width, height;
    Pixels pixels;
  } cases[] = {
      {testdib::rgb24(), 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
      {testdib::palette4(), 3, 1, {0xAABBCC, 0x112233, 0xAABBCC}},
      {testdib::bitfields565(), 1, 1, {0xFF00FF}},
  };
  for (const Case& c : cases) {
    DecodedImage image;
    ASSERT_TRUE(readDib(c.dib.data(), c.dib.size(), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, c.pixels);
    // packedDibSize reads only the header and the masks, yet it must give exactly the length each
    // sample was built with.
    EXPECT_EQ(packedDibSize(c.dib.data()), c.dib.size());
  }
}

TEST(DibReader, RefusesEveryTruncation) {
  for (const std::vector<uint8_t>& dib : {testdib::rgb24(), testdib::palette4(), testdib::bitfields565()}) {
    // Every prefix is tried, from 0 bytes up to one byte short of the whole, so each field and the
    // last padding byte are cut at least once.
    for (size_t n = 0; n < dib.size(); ++n) {
      DecodedImage image;
      std::vector<uint8_t> cut(dib.begin(), dib.begin() + ptrdiff_t(n));
      EXPECT_FALSE(readDib(cut.data(), cut.size(), image)) << n;
    }
  }
}

TEST(DibReader, RefusesForgedHeaders) {
  const std::vector<uint8_t> forged[] = {
      testdib::header(0, 1, 24),
      testdib::header(1, 0, 24),
      testdib::header(1, INT32_MIN, 24),
      testdib::header(100000, 100000, 32),
      testdib::header(1, 1, 7),
      testdib::header(1, 1, 8, 1),        // run-length
      testdib::header(1, 1, 24, 3),       // masks on 24 bits
      testdib::header(1, 1, 8, 0, 1000),  // palette beyond 256
  };
  for (const std::vector<uint8_t>& h : forged) {
    std::vector<uint8_t> dib = h;
    // 4096 zero bytes behind each header make sure the refusal comes from the header itself and
    // not from short data; 100000 × 100000 is far above kMaxPicturePixels, which is 2^26.
    dib.resize(dib.size() + 4096, 0);
    DecodedImage image;
    EXPECT_FALSE(readDib(dib.data(), dib.size(), image));
    EXPECT_EQ(packedDibSize(h.data()), 0u);
  }
}

TEST(DibReader, FormatsAreKnownBySignature) {
  const std::vector<uint8_t> dib = testdib::rgb24();
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
  const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a'};
  const uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(pictureFormat(dib.data(), dib.size()), PictureFormat::kDib);
  EXPECT_EQ(pictureFormat(png, sizeof png), PictureFormat::kPng);
  EXPECT_EQ(pictureFormat(jpeg, sizeof jpeg), PictureFormat::kJpeg);
  EXPECT_EQ(pictureFormat(gif, sizeof gif), PictureFormat::kGif);
  EXPECT_EQ(pictureFormat(text, sizeof text), PictureFormat::kUnknown);
  EXPECT_EQ(pictureFormat(nullptr, 0), PictureFormat::kUnknown);
}

// The writer stores rows bottom first and the reader returns them top first, so equal pixels show
// that both row orders are undone.
TEST(DibReader, BmpFilesRoundTrip) {
  const Pixels pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203};
  const std::vector<uint8_t> file = writeBmpFile(pixels.data(), 3, 2);
  EXPECT_EQ(pictureFormat(file.data(), file.size()), PictureFormat::kBmp);
  DecodedImage image;
  ASSERT_TRUE(readBmpFile(file.data(), file.size(), image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(DibReader, BmpFilesMayLeaveAGapBeforeTheBits) {
  std::vector<uint8_t> file = {'B', 'M'};
  const std::vector<uint8_t> dib = testdib::rgb24();
  testdib::put32(file, uint32_t(14 + dib.size() + 6));
  testdib::put32(file, 0);
  // The bits start at 14 + 40 + 6 = 60, behind six 0xEE bytes that the reader must skip.
  testdib::put32(file, 14 + 40 + 6);
  file.insert(file.end(), dib.begin(), dib.begin() + 40);
  file.insert(file.end(), 6, 0xEE);
  file.insert(file.end(), dib.begin() + 40, dib.end());
  DecodedImage image;
  ASSERT_TRUE(readBmpFile(file.data(), file.size(), image));
  EXPECT_EQ(image.pixels, (Pixels{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
  // Byte 10 is the low byte of the bits offset, and 200 points past the 76-byte file.
  file[10] = 200;  // bits beyond the end
  EXPECT_FALSE(readBmpFile(file.data(), file.size(), image));
}

}  // namespace
}  // namespace zv
