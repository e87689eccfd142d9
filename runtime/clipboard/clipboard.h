// The Clipboard object: the system clipboard held open from the object's
// first use until it is closed or dies, emptied by the first write of its
// life only, so that several writes through one object leave several
// formats side by side.
//
// The system clipboard is reached through ClipboardPort: the Win32 glue
// supplies the real one, tests an in-memory clipboard.  A port that cannot
// be opened (another program holds it) makes reads nil or false and writes
// do nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/picture.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct ClipboardObject {
  Object header;
  uint8_t open;     // this object holds the system clipboard open
  uint8_t emptied;  // this object has emptied it once
  uint8_t reserved[6];
};
static_assert(sizeof(void*) != 4 || sizeof(ClipboardObject) == 32, "the Clipboard instance size");

class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual void empty() = 0;
  virtual bool has(uint32_t format) = 0;
  // The whole data block of the format as the system sized it.
  virtual bool read(uint32_t format, std::vector<uint8_t>& block) = 0;
  virtual void write(uint32_t format, const void* bytes, size_t size) = 0;
  // The format registered under name (0 when none can be had).
  virtual uint32_t registerFormat(const std::string& name) = 0;
};

// The system's clipboard: Win32 on Windows, a clipboard that never opens
// elsewhere.
ClipboardPort& systemClipboard();
// Returns the previous port; null puts back the system's.
ClipboardPort* setClipboardPort(ClipboardPort* port);
ClipboardPort& clipboardPort();

// A packed DIB of the picture's pixels (32 bits a pixel), empty for a
// picture without any.
std::vector<uint8_t> pictureDib(PictureObject* p);
// A picture of a DIB block another program wrote, or null when the block
// does not hold one.
PictureObject* pictureOfForeignDib(const uint8_t* block, size_t size);

void destroyClipboard(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
zv::STRING clipboardTextGetter(zv::ClipboardObject* c, int32_t);
void clipboardTextSetter(zv::ClipboardObject* c, int32_t, zv::STRING text);
void clipboardSetText(zv::ClipboardObject* c, zv::STRING text);
int32_t clipboardTextAvailable(zv::ClipboardObject* c);
zv::STRING clipboardMacData(zv::ClipboardObject* c, zv::STRING type);
void clipboardAddMacData(zv::ClipboardObject* c, zv::STRING data, zv::STRING type);
int32_t clipboardMacDataAvailable(zv::ClipboardObject* c, zv::STRING type);
zv::PictureObject* clipboardPictureGetter(zv::ClipboardObject* c, int32_t);
void clipboardPictureSetter(zv::ClipboardObject* c, int32_t, zv::PictureObject* p);
int32_t clipboardPictureAvailable(zv::ClipboardObject* c);
void clipboardClose(zv::ClipboardObject* c);
}
