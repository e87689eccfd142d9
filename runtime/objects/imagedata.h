// Where the loaded image lives, so that what RuntimeInit reads from the
// image's tables is checked to lie inside the image's own blocks.
#pragma once
#include <cstdint>

namespace zv {

void setImageBlocks(const void* code, uint32_t codeLength, const void* data, uint32_t dataLength);

// [address, address + size) lies inside the data block.
bool inImageData(uint32_t address, uint32_t size);
// The code block: where exception tables are looked for.
uint32_t imageCodeStart();
uint32_t imageCodeEnd();

// A routine address: null, or inside the code block.
bool isImageRoutine(uint32_t address);

}  // namespace zv
