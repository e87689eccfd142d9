/*
 * Records where the loaded image's code and data blocks lie, and answers range questions about
 * them. LoadedImage exposes the data block through the ImageMemory interface. ImageReader reads
 * words and counts from that block, and imageDamaged throws as soon as a read would leave it.
 */
#include "objects/imagedata.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace zv {

namespace {
uint32_t codeStart, codeSize, dataStart, dataSize;
}

void setImageBlocks(const void* code, uint32_t codeLength, const void* data, uint32_t dataLength) {
  codeStart = uint32_t(reinterpret_cast<uintptr_t>(code));
  codeSize = codeLength;
  dataStart = uint32_t(reinterpret_cast<uintptr_t>(data));
  dataSize = dataLength;
}

bool inImageData(uint32_t address, uint32_t size) {
  // Written with subtractions so nothing wraps. With dataStart 0x1000 and dataSize 0x100, address
  // 0x10F0 passes for size 0x10 but fails for size 0x11.
  return address >= dataStart && address - dataStart <= dataSize && dataSize - (address - dataStart) >= size;
}

const uint8_t* imageDataStart() { return reinterpret_cast<const uint8_t*>(uintptr_t(dataStart)); }
uint32_t imageDataLength() { return dataSize; }

uint32_t imageCodeStart() { return codeStart; }
uint32_t imageCodeEnd() { return codeStart + codeSize; }

bool isImageRoutine(uint32_t address) {
  // Address 0 counts as a routine as well as any address inside the code block.
  return address == 0 || (address >= codeStart && address - codeStart < codeSize);
}

namespace {
class LoadedImage final : public ImageMemory {
 public:
  const uint8_t* bytes(uint32_t address, uint32_t size) const override {
    return inImageData(address, size) ? reinterpret_cast<const uint8_t*>(uintptr_t(address)) : nullptr;
  }
  bool isRoutine(uint32_t address) const override { return isImageRoutine(address); }
};
}  // namespace

const ImageMemory& loadedImage() {
  static const LoadedImage image;
  return image;
}

void imageDamaged(const char* fmt, ...) {
  char text[300];
  va_list args;
  va_start(args, fmt);
  // The message is cut to 299 characters before it is thrown.
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  throw ImageDamaged{text};
}

uint32_t ImageReader::word() {
  if (!inImageData(at, 4)) imageDamaged("%s runs past the end of the data block", what);
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const void*>(uintptr_t(at)), 4);
  at += 4;
  return v;
}

int32_t ImageReader::count(uint32_t elementBytes) {
  const uint32_t n = word();
  const uint64_t bytes = uint64_t(n) * elementBytes;
  // Counts above 0x7FFFFFFF are refused so the result fits int32_t. An oversized byte total is
  // clamped rather than truncated: 0x40000000 eight-byte elements would otherwise wrap to 0 and
  // pass the range check.
  if (n > 0x7FFFFFFF || !inImageData(at, bytes > 0xFFFFFFFF ? 0xFFFFFFFF : uint32_t(bytes)))
    imageDamaged("%s has a count (%d) larger than the data block", what, int32_t(n));
  return int32_t(n);
}

}  // namespace zv
