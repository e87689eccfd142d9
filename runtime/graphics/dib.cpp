/*
 * Recognises picture formats by their first bytes and decodes uncompressed device-independent
 * bitmaps, packed or inside a BMP file, into 0x00RRGGBB pixels with the top row first. readLayout
 * checks a header and works out where the palette and the pixel rows start and how wide each row
 * is. packedDibSize, readDib and readBmpFile all rely on it. readBmpFile reshapes a file into a
 * packed DIB when its bits do not directly follow the palette. writeBmpFile produces a bottom-up
 * 32-bit file from the same pixel form.
 */
#include "graphics/dib.h"

#include <cstring>

#include "base/bytes.h"

namespace zv {
namespace {

// A 12-byte header is the core form, with 16-bit fields; 40 is the plain information header.
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kCompressionAlphaBitfields = 6;

// Little-endian, so the low byte goes first.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// A channel mask's shift and width, so a masked value scales to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  // Finds the run of set bits, so mask 0x7C00 gives shift 10 and bits 5. A mask with gaps is
  // measured only up to its first gap.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!(m & 1)) m >>= 1, ++shift;
    while (m & 1) m >>= 1, ++bits;
  }
  uint32_t scale(uint32_t v) const {
    if (!bits) return 0;
    v = (v & mask) >> shift;
    // Masks of 8 bits or more keep their top 8 bits. Narrower masks are stretched to the full
    // range, so a 5-bit 31 gives 31 * 255 / 31 = 255 and 16 gives 131.
    if (bits >= 8) return v >> (bits - 8);
    return v * 255 / ((1u << bits) - 1);
  }
};

// Filled in by readLayout. height is always positive here, and topDown records that the header
// held a negative height.
struct Layout {
  int32_t width, height;
  bool topDown;
  uint32_t headerSize, bitCount, compression, colors;
  uint32_t masks[3];
  size_t paletteOffset, paletteBytes, bitsOffset, rowBytes;
  bool core;
};

// Reads and checks the header; sizes come out in bytes from the start.
bool readLayout(const uint8_t* data, size_t size, Layout& l) {
  if (size < 4) return false;
  l.headerSize = le32(data);
  // The header must lie inside the data, which also keeps every fixed field read below in bounds.
  if (l.headerSize < kCoreHeaderSize || l.headerSize > size) return false;
  l.core = l.headerSize == kCoreHeaderSize;
  if (l.core) {
    l.width = le16(data + 4);
    // The core width is unsigned 16-bit and its height signed 16-bit; the information header uses
    // signed 32-bit for both.
    l.height = int16_t(le16(data + 6));
    l.bitCount = le16(data + 10);
    l.compression = kCompressionRgb;
    l.colors = 0;
  } else {
    if (l.headerSize < kInfoHeaderSize) return false;
    l.width = int32_t(le32(data + 4));
    l.height = int32_t(le32(data + 8));
    l.bitCount = le16(data + 14);
    l.compression = le32(data + 16);
    l.colors = le32(data + 32);
  }
  // The plane count must be 1.
  if (le16(data + (l.core ? 8 : 12)) != 1) return false;  // planes
  l.topDown = l.height < 0;
  // INT32_MIN has no positive counterpart, so it is refused before negation.
  if (l.height == INT32_MIN) return false;
  if (l.topDown) l.height = -l.height;
  if (l.width <= 0 || l.height <= 0) return false;
  // Multiplying in 64 bits keeps width times height from overflowing before the limit check.
  if (int64_t(l.width) * l.height > kMaxPicturePixels) return false;
  switch (l.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  size_t after = l.headerSize;
  if (l.compression == kCompressionBitfields || l.compression == kCompressionAlphaBitfields) {
    // Bit-field masks apply only to 16- and 32-bit pixels.
    if (l.bitCount != 16 && l.bitCount != 32) return false;
    // A plain information header is followed by the masks; later headers
    // carry them inside.
    const size_t at = l.headerSize == kInfoHeaderSize ? l.headerSize : kInfoHeaderSize;
    // The three masks are read at offset 40 and must lie inside the data.
    if (at + 12 > size) return false;
    for (int i = 0; i < 3; ++i) l.masks[i] = le32(data + at + 4 * i);
    // Only after a plain 40-byte header do the masks sit between the header and the palette, with
    // a fourth alpha mask for compression 6. The palette therefore starts 12 or 16 bytes later.
    if (l.headerSize == kInfoHeaderSize) after += l.compression == kCompressionAlphaBitfields ? 16 : 12;
  } else if (l.compression == kCompressionRgb) {
    // Uncompressed 16-bit pixels are 5-5-5, and 24- and 32-bit pixels use one byte per channel.
    if (l.bitCount == 16) l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    else l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  } else {
    return false;  // run-length and embedded formats are not read
  }
  l.paletteOffset = after;
  uint32_t entries = 0;
  if (l.bitCount <= 8) {
    // A colour count of 0 means the full 2^bitCount table, and more than 256 entries is refused.
    entries = l.colors ? l.colors : 1u << l.bitCount;
    if (entries > 256) return false;
  }
  // Core palette entries are 3 bytes long, and later ones 4.
  l.paletteBytes = size_t(entries) * (l.core ? 3 : 4);
  l.bitsOffset = l.paletteOffset + l.paletteBytes;
  // Rows are padded to 4 bytes. Example: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 = 3
  // words, which is 12 bytes.
  l.rowBytes = ((size_t(l.width) * l.bitCount + 31) / 32) * 4;
  return true;
}

}  // namespace

PictureFormat pictureFormat(const uint8_t* data, size_t size) {
  static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!data) return PictureFormat::kUnknown;
  if (size >= 8 && std::memcmp(data, png, 8) == 0) return PictureFormat::kPng;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureFormat::kJpeg;
  if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
    return PictureFormat::kGif;
  // "BM" plus room for the 14-byte file header and a header size.
  if (size >= kFileHeaderSize + 4 && data[0] == 'B' && data[1] == 'M') return PictureFormat::kBmp;
  if (size >= 4) {
    const uint32_t h = le32(data);
    // These header sizes are the ones taken as a bare DIB.
    if (h == kCoreHeaderSize || h == kInfoHeaderSize || h == 52 || h == 56 || h == 108 || h == 124)
      return PictureFormat::kDib;
  }
  return PictureFormat::kUnknown;
}

size_t packedDibSize(const uint8_t* dib) {
  if (!dib) return 0;
  const uint32_t h = le32(dib);
  // A header size below 12 or above 4096 gives 0.
  if (h < kCoreHeaderSize || h > 4096) return 0;
  // Only what the header says is there is read: the masks after a plain
  // information header exist only when its compression names them.
  size_t known = h;
  if (h == kInfoHeaderSize) {
    const uint32_t compression = le32(dib + 16);
    if (compression == kCompressionBitfields) known += 12;
    if (compression == kCompressionAlphaBitfields) known += 16;
  }
  Layout l;
  // readLayout gets only the header bytes, so the palette and rows need not be present to compute
  // the size.
  if (!readLayout(dib, known, l)) return 0;
  // Example: a 40-byte header with 8 bits, colour count 0, width 10 and height 2 gives 40 + 1024 +
  // 12 * 2 = 1088.
  return l.bitsOffset + l.rowBytes * size_t(l.height);
}

bool readDib(const uint8_t* data, size_t size, DecodedImage& out) {
  Layout l;
  if (!data || !readLayout(data, size, l)) return false;
  // Written as a subtraction so that the row total is compared without adding it to bitsOffset.
  if (l.bitsOffset > size || l.rowBytes * size_t(l.height) > size - l.bitsOffset) return false;
  uint32_t palette[256] = {};
  const size_t entrySize = l.core ? 3 : 4;
  for (size_t i = 0; i < l.paletteBytes / entrySize; ++i) {
    const uint8_t* e = data + l.paletteOffset + i * entrySize;
    // Entries are stored blue, green, red, and the fourth byte of a 4-byte entry is ignored.
    palette[i] = uint32_t(e[2]) << 16 | e[1] << 8 | e[0];
  }
  const size_t entries = l.paletteBytes / entrySize;
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  out.width = l.width;
  out.height = l.height;
  out.pixels.assign(size_t(l.width) * size_t(l.height), 0);
  for (int32_t row = 0; row < l.height; ++row) {
    const uint8_t* src = data + l.bitsOffset + l.rowBytes * size_t(row);
    // Bottom-up data puts the first stored row last.
    uint32_t* dst = &out.pixels[size_t(l.topDown ? row : l.height - 1 - row) * size_t(l.width)];
    for (int32_t x = 0; x < l.width; ++x) {
      uint32_t v;
      switch (l.bitCount) {
        case 1: case 4: case 8: {
          const size_t bit = size_t(x) * l.bitCount;
          // Pixels are packed from the high bit down, so at 4 bits pixel 0 shifts by 4 and pixel 1
          // by 0.
          const uint32_t index = (src[bit / 8] >> (8 - l.bitCount - bit % 8)) & ((1u << l.bitCount) - 1);
          // An index past the palette gives black.
          v = index < entries ? palette[index] : 0;
          break;
        }
        case 16: {
          const uint32_t w = le16(src + 2 * x);
          v = red.scale(w) << 16 | green.scale(w) << 8 | blue.scale(w);
          break;
        }
        case 24:
          // 24-bit pixels are stored blue, green, red.
          v = uint32_t(src[3 * x + 2]) << 16 | src[3 * x + 1] << 8 | src[3 * x];
          break;
        // 32-bit pixels go through the masks, as 16-bit ones do.
        default: {
          const uint32_t w = le32(src + 4 * x);
          v = red.scale(w) << 16 | green.scale(w) << 8 | blue.scale(w);
          break;
        }
      }
      dst[x] = v;
    }
  }
  return true;
}

bool readBmpFile(const uint8_t* data, size_t size, DecodedImage& out) {
  if (!data || size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  // The file header's offset of the bits from the start of the file.
  const uint32_t bitsAt = le32(data + 10);
  Layout l;
  if (!readLayout(data + kFileHeaderSize, size - kFileHeaderSize, l)) return false;
  // The file header says where the bits start; a packed DIB has them right
  // after the palette, so the gap in between is skipped by moving the
  // palette up to meet them.
  if (bitsAt < kFileHeaderSize + l.bitsOffset || bitsAt > size) return false;
  const size_t gap = bitsAt - kFileHeaderSize - l.bitsOffset;
  if (!gap) return readDib(data + kFileHeaderSize, size - kFileHeaderSize, out);
  // The header and palette are copied, then the bits from their real offset, which gives readDib a
  // packed DIB.
  std::vector<uint8_t> packed(data + kFileHeaderSize, data + kFileHeaderSize + l.bitsOffset);
  packed.insert(packed.end(), data + bitsAt, data + size);
  return readDib(packed.data(), packed.size(), out);
}

std::vector<uint8_t> writeBmpFile(const uint32_t* pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  // A nil or empty image gives an empty vector.
  if (!pixels || width <= 0 || height <= 0) return out;
  const uint32_t bits = uint32_t(width) * uint32_t(height) * 4;
  out.reserve(kFileHeaderSize + kInfoHeaderSize + bits);
  out.push_back('B');
  out.push_back('M');
  put32(out, kFileHeaderSize + kInfoHeaderSize + bits);
  put32(out, 0);
  // The bits start right after the 14- and 40-byte headers, at offset 54.
  put32(out, kFileHeaderSize + kInfoHeaderSize);
  put32(out, kInfoHeaderSize);
  put32(out, uint32_t(width));
  // A positive height marks bottom-up rows, which matches the loop below that writes the last row
  // first.
  put32(out, uint32_t(height));
  put16(out, 1);
  put16(out, 32);
  put32(out, kCompressionRgb);
  put32(out, bits);
  // The two resolution fields and the two colour counts are written as 0.
  for (int i = 0; i < 4; ++i) put32(out, 0);
  for (int32_t row = height - 1; row >= 0; --row)
    for (int32_t x = 0; x < width; ++x) put32(out, pixels[size_t(row) * size_t(width) + x] & 0xFFFFFF);
  return out;
}

}  // namespace zv
