/*
 * Reads and writes an application image in its three on-disk forms and packs it into a runtime
 * executable. loadImage takes a directory as the development layout; for a file, parseImageBytes
 * chooses between a packed executable (an "MZ" start and a locator it can find) and a plain image
 * file, and both go through splitAt and the runtime's image layer. pack appends imageFileBytes to
 * the runtime and patches the locator's two offsets, which readLocator reads back. checkImage
 * links and relocates copies of the blocks against fixed bases.
 */
#include "imagefile.h"

#include <cstring>

#include "pe.h"

namespace zv::sdk {

namespace {

// What an unpacked runtime's locator holds: pack demands exactly these eight bytes, while
// readLocator checks only the first four.
const uint8_t kUnpacked[8] = {'P', 'I', 'C', 'K', 0, 0, 0, 0};

// Every block file must exist; the resource file is optional, and its presence alone sets
// hasResources.
bool loadDevelopment(const std::string& dir, Image& image, std::string& error) {
  for (int b = 0; b < image::kBlockCount; ++b)
    if (!readFile(joinPath(dir, image::kDevelopmentFiles[b]), image.blocks[b], error)) return false;
  const std::string res = joinPath(dir, image::kResourceFile);
  image.hasResources = fileExists(res);
  return !image.hasResources || readFile(res, image.resources, error);
}

// The four blocks from offset on; what follows them is the caller's.
bool splitAt(const Bytes& bytes, uint64_t offset, Image& image, uint64_t& end, std::string& error) {
  if (offset > bytes.size()) {
    error = "the image offset lies past the end of the file";
    return false;
  }
  image::BlockView views[image::kBlockCount];
  if (!image::splitPacked(bytes.data() + offset, bytes.size() - offset, views, error)) return false;
  for (int b = 0; b < image::kBlockCount; ++b) image.blocks[b].assign(views[b].bytes, views[b].bytes + views[b].length);
  end = uint64_t(views[image::kRelocations].bytes - bytes.data()) + views[image::kRelocations].length;
  return true;
}

}  // namespace

// Any locator not starting with "PICK" counts as packed, and its two little-endian words give the
// image and resource offsets; an unpacked one leaves both zero.
bool readLocator(const Bytes& exe, PackedLayout& layout, bool& packed, std::string& error) {
  if (!findLocator(exe, layout.locator, error)) return false;
  const uint8_t* p = exe.data() + layout.locator;
  packed = std::memcmp(p, "PICK", 4) != 0;
  layout.imageOffset = packed ? le32(p) : 0;
  layout.resourceOffset = packed ? le32(p + 4) : 0;
  return true;
}

bool parseImageBytes(const Bytes& bytes, Image& image, Form& form, std::string& error) {
  // Reset first, so a failure leaves no blocks from an earlier image.
  image = Image{};
  uint64_t end;
  PackedLayout layout;
  bool packed;
  std::string exeError;
  // An image file whose code length happens to begin with "MZ" is still an
  // image file: only a real executable's locator makes it a packed one.
  if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z' && readLocator(bytes, layout, packed, exeError)) {
    form = Form::kPacked;
    if (!packed || layout.imageOffset == 0) {
      error = "the executable carries no image";
      return false;
    }
    // r == bytes.size() passes the range check below and keeps an empty resource block with
    // hasResources set.
    if (!splitAt(bytes, layout.imageOffset, image, end, error)) return false;
    const uint32_t r = layout.resourceOffset;
    image.resourcesBeside = r == 0;
    if (r == kNoResources || r == 0) return true;
    if (r < end || r > bytes.size()) {
      error = "its resource block offset lies outside the space after the image";
      return false;
    }
    image.hasResources = true;
    image.resources.assign(bytes.begin() + r, bytes.end());
    return true;
  }
  form = Form::kImageFile;
  if (!splitAt(bytes, 0, image, end, error)) {
    // If the bytes began with "MZ" but no locator was found, that error is reported instead of the
    // image-file one.
    if (!exeError.empty()) error = exeError;
    return false;
  }
  // Resources are whatever follows the last block, so an empty resource block reads back with
  // hasResources false.
  image.hasResources = end < bytes.size();
  image.resources.assign(bytes.begin() + end, bytes.end());
  return true;
}

bool loadImage(const std::string& path, Image& image, Form& form, std::string& error) {
  if (isDirectory(path)) {
    form = Form::kDevelopment;
    image = Image{};
    return loadDevelopment(path, image, error);
  }
  Bytes bytes;
  if (!readFile(path, bytes, error)) return false;
  if (!parseImageBytes(bytes, image, form, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Each block is written as a little-endian 32-bit length followed by its bytes; the resources get
// no length, so readers take them to the end of the file.
Bytes imageFileBytes(const Image& image) {
  Bytes out;
  for (const Bytes& b : image.blocks) {
    appendLe32(out, uint32_t(b.size()));
    out.insert(out.end(), b.begin(), b.end());
  }
  if (image.hasResources) out.insert(out.end(), image.resources.begin(), image.resources.end());
  return out;
}

bool writeImageFile(const std::string& path, const Image& image, std::string& error) {
  return writeFile(path, imageFileBytes(image), error);
}

bool writeDevelopment(const std::string& dir, const Image& image, std::string& error) {
  if (!makeDirectory(dir, error)) return false;
  for (int b = 0; b < image::kBlockCount; ++b)
    if (!writeFile(joinPath(dir, image::kDevelopmentFiles[b]), image.blocks[b], error)) return false;
  return !image.hasResources || writeFile(joinPath(dir, image::kResourceFile), image.resources, error);
}

bool pack(const Bytes& runtime, const Image& image, Bytes& exe, std::string& error) {
  PackedLayout layout;
  bool packed;
  if (!readLocator(runtime, layout, packed, error)) return false;
  // A runtime that already holds an image, or a locator with any other bytes, is refused.
  if (std::memcmp(runtime.data() + layout.locator, kUnpacked, 8) != 0) {
    error = "the runtime already carries an image; give the runtime itself";
    return false;
  }
  uint64_t size = runtime.size();
  for (const Bytes& b : image.blocks) size += 4 + b.size();
  if (image.hasResources) size += image.resources.size();
  // Counted in 64 bits before copying; capping the total at 0xFFFFFFFE keeps every resource offset
  // below kNoResources.
  if (size > 0xFFFFFFFEull) {
    error = "the packed executable would be larger than 4 GB";
    return false;
  }
  exe = runtime;
  const Bytes tail = imageFileBytes(image);
  const uint32_t imageOffset = uint32_t(runtime.size());
  // Example: a 1000-byte runtime with blocks of 10, 0, 8 and 2 bytes gives a total of 1036 before
  // the resources, so they start at 1036 and the image starts at 1000.
  const uint32_t resources = image.hasResources      ? uint32_t(size - image.resources.size())
                             : image.resourcesBeside ? 0
                                                     : kNoResources;
  exe.insert(exe.end(), tail.begin(), tail.end());
  // The locator pointer is taken after the insert, since growing exe can move its storage.
  uint8_t* p = exe.data() + layout.locator;
  putLe32(p, imageOffset);
  putLe32(p + 4, resources);
  return true;
}

namespace {

// Gives every import the same fixed address and ignores deferrals, so linking can run without real
// services.
class CheckTarget : public image::LinkTarget {
 public:
  uint32_t service(const std::string&) override { return 0x1000; }
  uint32_t missingService(const std::string&) override { return 0x1000; }
  uint32_t libraryRoutine(const std::string&, const std::string&, std::string&) override { return 0x1000; }
  void defer(const std::string&, uint32_t) override {}
};

}  // namespace

bool checkImage(const Image& image, std::string& error) {
  // Code and data are copied because link and relocate write into them; the link records and
  // relocations are only read.
  Bytes code = image.blocks[image::kCode], data = image.blocks[image::kData];
  const Bytes& links = image.blocks[image::kLinks];
  const Bytes& relocs = image.blocks[image::kRelocations];
  if (data.size() < 8) {
    error = "its data block is too short to hold the entry point";
    return false;
  }
  constexpr uint32_t kCodeBase = 0x10000000, kDataBase = 0x40000000;
  CheckTarget target;
  if (!image::link(code.data(), uint32_t(code.size()), kCodeBase, links.data(), uint32_t(links.size()), kDataBase,
                   target, error) ||
      !image::relocate(data.data(), uint32_t(data.size()), relocs.data(), uint32_t(relocs.size()), kCodeBase,
                       kDataBase, error))
    return false;
  const uint32_t entry = le32(data.data());
  // Example: with a code block of 0x100 bytes, entry 0x10000100 is refused, and anything below the
  // code base is refused before the subtraction.
  if (entry < kCodeBase || entry - kCodeBase >= code.size()) {
    error = "its entry point lies outside its code block";
    return false;
  }
  return true;
}

}  // namespace zv::sdk
