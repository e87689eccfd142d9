/*
 * Implements the Clipboard object's image-callable methods on whichever ClipboardPort is current.
 * Every method that touches the clipboard first goes through opened, which marks the object as
 * holding it open so later calls do not reopen, and text writes go through emptyOnce, so only an
 * object's first text or typed-data write clears the clipboard while picture writes only add. Text
 * travels as zero-terminated blocks, typed data under a format registered from the first four
 * characters of its type, and pictures as packed DIBs turned to and from PictureObjects. Closing,
 * or the object's death, releases the port.
 */
#include "clipboard/clipboard.h"

#include <cstring>

#include "clipboard/foreigndata.h"
#include "graphics/dib.h"

namespace zv {
namespace {

// Null means clipboardPort falls back to systemClipboard.
ClipboardPort* port;

// Dropping these bytes from the front of the file leaves the packed DIB that the clipboard's DIB
// format holds.
constexpr size_t kFileHeaderSize = 14;  // what writeBmpFile puts before the DIB

// A failed open leaves open at 0, so the next call tries again once the clipboard is free.
bool opened(ClipboardObject* c) {
  if (!c) return false;
  if (c->open) return true;
  if (!clipboardPort().open()) return false;
  c->open = 1;
  return true;
}

// emptied survives a close, so an object reopened later never clears what another object wrote
// since.
void emptyOnce(ClipboardObject* c) {
  if (c->emptied) return;
  clipboardPort().empty();
  c->emptied = 1;
}

// A format of a type code: its four characters (fewer when the code is
// shorter) name it.
uint32_t typeFormat(STRING type) {
  // An empty type gives 0, which every caller treats as no format; "ZVDTX" registers "ZVDT" and
  // "AB" registers "AB".
  const int32_t n = stringLength(type);
  if (n == 0) return 0;
  return clipboardPort().registerFormat(std::string(stringCView(type), size_t(n < 4 ? n : 4)));
}

STRING readText(ClipboardObject* c, uint32_t format) {
  std::vector<uint8_t> block;
  // Empty text reads as nil, the same as a missing format.
  if (!format || !opened(c) || !clipboardPort().read(format, block)) return nullptr;
  const std::string_view text = foreignText(block.data(), block.size());
  return text.empty() ? nullptr : stringMake(text.data(), int32_t(text.size()));
}

void writeText(ClipboardObject* c, uint32_t format, STRING text) {
  if (!format || !opened(c)) return;
  emptyOnce(c);
  // The bytes and a terminating zero.
  std::vector<uint8_t> block(size_t(stringLength(text)) + 1, 0);
  // For an empty string the copy is skipped and the block is just the zero; "ab\0cd" of 5 bytes
  // makes a block of 6.
  if (stringLength(text)) std::memcpy(block.data(), stringCView(text), size_t(stringLength(text)));
  clipboardPort().write(format, block.data(), block.size());
}

}  // namespace

ClipboardPort* setClipboardPort(ClipboardPort* p) {
  ClipboardPort* previous = port;
  port = p;
  return previous;
}

ClipboardPort& clipboardPort() { return port ? *port : systemClipboard(); }

std::vector<uint8_t> pictureDib(PictureObject* p) {
  PixelImage* image = pictureImage(p);
  if (!image) return {};
  syncPixelImages();
  std::vector<uint8_t> file = writeBmpFile(image->pixels, image->width, image->height);
  // A file no longer than its header holds no DIB, and the empty result makes the setter write
  // nothing.
  if (file.size() <= kFileHeaderSize) return {};
  return std::vector<uint8_t>(file.begin() + kFileHeaderSize, file.end());
}

PictureObject* pictureOfForeignDib(const uint8_t* block, size_t size) {
  DecodedImage decoded;
  if (!foreignDib(block, size, decoded)) return nullptr;
  PictureObject* p = newPictureObject(decoded.width, decoded.height);
  PixelImage* image = pictureImage(p);
  // With no image the picture is returned without its pixels copied.
  if (image) std::memcpy(image->pixels, decoded.pixels.data(), decoded.pixels.size() * sizeof(uint32_t));
  return p;
}

// Dying closes the clipboard if this object still holds it open.
void destroyClipboard(Object* o, ClassRecord*) { clipboardClose(reinterpret_cast<ClipboardObject*>(o)); }

}  // namespace zv

using namespace zv;

extern "C" STRING clipboardTextGetter(ClipboardObject* c, int32_t) { return readText(c, kFormatText); }
extern "C" void clipboardSetText(ClipboardObject* c, STRING text) { writeText(c, kFormatText, text); }
extern "C" void clipboardTextSetter(ClipboardObject* c, int32_t, STRING text) { clipboardSetText(c, text); }
// Asking whether text is there opens the clipboard too, and leaves it open.
extern "C" int32_t clipboardTextAvailable(ClipboardObject* c) {
  return opened(c) && clipboardPort().has(kFormatText) ? 1 : 0;
}
extern "C" STRING clipboardMacData(ClipboardObject* c, STRING type) {
  if (!c) return nullptr;
  return readText(c, typeFormat(type));
}
extern "C" void clipboardAddMacData(ClipboardObject* c, STRING data, STRING type) {
  if (!c) return;
  writeText(c, typeFormat(type), data);
}
extern "C" int32_t clipboardMacDataAvailable(ClipboardObject* c, STRING type) {
  if (!c) return 0;
  const uint32_t format = typeFormat(type);
  return format && opened(c) && clipboardPort().has(format) ? 1 : 0;
}
extern "C" PictureObject* clipboardPictureGetter(ClipboardObject* c, int32_t) {
  std::vector<uint8_t> block;
  if (!opened(c) || !clipboardPort().read(kFormatDib, block)) return nullptr;
  return pictureOfForeignDib(block.data(), block.size());
}
extern "C" void clipboardPictureSetter(ClipboardObject* c, int32_t, PictureObject* p) {
  const std::vector<uint8_t> dib = pictureDib(p);
  if (dib.empty() || !opened(c)) return;
  // A picture joins what is there: it does not empty the clipboard.
  clipboardPort().write(kFormatDib, dib.data(), dib.size());
}
extern "C" int32_t clipboardPictureAvailable(ClipboardObject* c) {
  return opened(c) && clipboardPort().has(kFormatDib) ? 1 : 0;
}
// emptied is left set, so a reopened object still never empties again.
extern "C" void clipboardClose(ClipboardObject* c) {
  if (!c || !c->open) return;
  clipboardPort().close();
  c->open = 0;
}
