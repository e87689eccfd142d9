// An application image as the tools hold it, and its three forms on disk:
// the development layout (four files and "data3.dat"), the single image file
// that zvlink writes for zvpack (the four blocks, then the resource block),
// and the packed executable (a runtime with both appended and its locator
// resource pointing at them).
//
// Splitting the blocks and checking the link records and the relocation
// stream is the runtime's own image layer (runtime/startup/image.h); this
// layer adds only files and the executable's locator.
#pragma once
#include <cstdint>
#include <string>

#include "files.h"
#include "startup/image.h"

namespace zv::sdk {

struct Image {
  Bytes blocks[image::kBlockCount];  // code, link records, data, relocation stream
  bool hasResources = false;
  Bytes resources;
  // A packed program whose locator sends the runtime to "data3.dat" in the
  // current folder: re-packing keeps saying so.
  bool resourcesBeside = false;
};

enum class Form { kDevelopment, kImageFile, kPacked };

// Where a packed executable keeps its image.
struct PackedLayout {
  uint32_t locator = 0;         // file offset of the locator's 8 bytes
  uint32_t imageOffset = 0;
  uint32_t resourceOffset = 0;  // 0: "data3.dat"; 0xFFFFFFFF: none
};

constexpr uint32_t kNoResources = 0xFFFFFFFF;

// Reads any of the three forms; form tells which it was.
bool loadImage(const std::string& path, Image& image, Form& form, std::string& error);
// The same from bytes already read (a packed executable or an image file).
bool parseImageBytes(const Bytes& bytes, Image& image, Form& form, std::string& error);
// The locator of an executable, and whether it carries an image.
bool readLocator(const Bytes& exe, PackedLayout& layout, bool& packed, std::string& error);

Bytes imageFileBytes(const Image& image);
bool writeImageFile(const std::string& path, const Image& image, std::string& error);
bool writeDevelopment(const std::string& dir, const Image& image, std::string& error);

// A copy of the runtime executable with the image appended and its locator
// written.  The runtime must carry no image of its own.
bool pack(const Bytes& runtime, const Image& image, Bytes& exe, std::string& error);

// The checks the loader makes before it runs an image (chains inside the
// code block and disjoint, data fix-ups inside it, the relocation stream
// inside the data block, the entry point inside the code block), made on
// copies.  error says what is wrong.
bool checkImage(const Image& image, std::string& error);

}  // namespace zv::sdk
