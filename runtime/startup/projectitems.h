// Project items: the descriptors of the class list's item table, and the
// objects that start-up makes from them.
//
// readProjectItem reads one descriptor and checks everything that it points
// to against the data block, through ImageMemory: the runtime passes its own
// memory, zvdump a copy of the block laid at the address the image sees.
// The kinds are those of zv/items.h, the header that images written in C
// use, so the image, the runtime and zvdump share one list.
#pragma once
#include <cstdint>
#include <string>

#include "objects/imagedata.h"
#include "objects/object.h"
#include "zv/items.h"

namespace zv {

// One descriptor, read and checked but not acted upon.
struct ProjectItem {
  uint32_t kind = 0;
  // Picture and kinds 7, 8: the word; cursor: the resource item; global
  // object: the class number.
  uint32_t word = 0;
  uint32_t variable = 0;  // global object: the variable's address
  // Menu bar, movie, sound, settings: the block after the length.  Picture:
  // the data after the word, whose length only the data itself tells, and
  // as length what is left of the data block from there.
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  // Database: the name (when the descriptor has one) and the two words.
  bool hasName = false;
  std::string name;
  uint32_t first = 0, second = 0;
};

enum class ItemRead { kRead, kUnknownKind, kDamaged };
// Reads the descriptor of item number `item` at `address`.  kUnknownKind
// sets only out.kind; kDamaged gives the reason, worded to follow "because ".
ItemRead readProjectItem(const ImageMemory& memory, int32_t item, uint32_t address, ProjectItem& out,
                         std::string& error);

// Reads the item count and the item addresses from the class list and
// makes each item: objects in the project object table, the settings, the
// menu bar, global objects.  A damaged descriptor throws ImageDamaged; an
// unknown kind is a failed assertion and leaves the slot empty.
void createProjectItems(ImageReader& list);

Object* projectObject(int32_t item);  // no reference added

}  // namespace zv

extern "C" {
zv::Object* RuntimeProjectObject(int32_t item);
zv::Object* RuntimePictureReference(int32_t item);
}
