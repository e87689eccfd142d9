#include "objects/imagedata.h"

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
  return address >= dataStart && address - dataStart <= dataSize && dataSize - (address - dataStart) >= size;
}

uint32_t imageCodeStart() { return codeStart; }
uint32_t imageCodeEnd() { return codeStart + codeSize; }

bool isImageRoutine(uint32_t address) {
  return address == 0 || (address >= codeStart && address - codeStart < codeSize);
}

}  // namespace zv
