// Picture data: recognising a picture format by its signature, and reading
// a Windows device-independent bitmap, packed (the clipboard's layout: the
// header, colour masks, palette and bits) or as a .bmp file.
//
// The reader knows bytes only.  Every field that sizes or places something
// is checked against the data it was given before it is followed, so
// truncated or hostile data reads as "not a picture", never as memory
// beyond the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

enum class PictureFormat { kUnknown, kDib, kBmp, kPng, kJpeg, kGif };

PictureFormat pictureFormat(const uint8_t* data, size_t size);

struct DecodedImage {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top first
};

// The largest picture read, in pixels: enough for any screen or scan the
// runtime draws, small enough that a forged header cannot exhaust memory.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;

// A packed DIB; false for anything it cannot read exactly.
bool readDib(const uint8_t* data, size_t size, DecodedImage& out);
// A .bmp file: the 14-byte file header, then a DIB.
bool readBmpFile(const uint8_t* data, size_t size, DecodedImage& out);
// The bytes a packed DIB occupies according to its header, or 0 when the
// header makes no sense.  For DIBs handed over by address with no length
// (plug-ins): only the header and the masks it announces are read.
size_t packedDibSize(const uint8_t* dib);

// A .bmp file of the pixels, 32 bits a pixel, rows bottom first.
std::vector<uint8_t> writeBmpFile(const uint32_t* pixels, int32_t width, int32_t height);

}  // namespace zv
