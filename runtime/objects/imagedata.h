// Where the loaded image lives, so that what start-up reads from the image's
// tables is checked to lie inside the image's own blocks, and the checked
// reader of those tables.
#pragma once
#include <cstdint>
#include <string>

namespace zv {

void setImageBlocks(const void* code, uint32_t codeLength, const void* data, uint32_t dataLength);

// [address, address + size) lies inside the data block.
bool inImageData(uint32_t address, uint32_t size);
// The data block: where the plug-in list must lie.
const uint8_t* imageDataStart();
uint32_t imageDataLength();
// The code block: where exception tables are looked for.
uint32_t imageCodeStart();
uint32_t imageCodeEnd();

// A routine address: null, or inside the code block.
bool isImageRoutine(uint32_t address);

// The image's blocks as the readers of its tables see them: start-up passes
// the loaded image, zvdump a copy of the data block laid at the addresses the
// image sees, so both read every table through the same checks.
class ImageMemory {
 public:
  virtual ~ImageMemory() = default;
  // [address, address + size) of the data block, in place; null unless all
  // of it lies in the block.
  virtual const uint8_t* bytes(uint32_t address, uint32_t size) const = 0;
  // A routine address: 0, or inside the code block.
  virtual bool isRoutine(uint32_t address) const = 0;
};

// The image this process has loaded (setImageBlocks).
const ImageMemory& loadedImage();

// Thrown by ImageReader and imageDamaged when a table of the image is
// damaged; the reason is worded to follow "because ".  Caught where the
// table's reading began, never across image code.
struct ImageDamaged {
  std::string reason;
};
[[noreturn]] void imageDamaged(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Reads the 32-bit words of a list of the data block (the class list and its
// item table) at `at`, refusing anything outside the block; `what` names the
// list in the reason.  The entries themselves are read by their own readers
// through ImageMemory.
struct ImageReader {
  uint32_t at;
  const char* what;

  uint32_t word();
  // A count of elements of elementBytes each that must fit in the data block.
  int32_t count(uint32_t elementBytes);
};

}  // namespace zv
