// The class descriptors of the image's class list: one reader for start-up,
// which makes class records from them, and for zvdump, which prints them.
//
// A descriptor either defines a class of the image (ZV_CLASS of zv/zv.h:
// its size, name, super class, constructor, interfaces, methods, event and
// menu handlers and virtual table) or names a class that the runtime or a
// plug-in provides (ZV_CLASS_REF).  Everything it points to is checked
// through ImageMemory: texts are whole string records of the data block,
// routines lie in the code block, counts fit in the data block.  What the
// entries mean to each other (which classes are interfaces, which super
// classes exist) is the class list's business, not this reader's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objects/imagedata.h"

namespace zv {

// The first word of a descriptor.
enum ClassDescriptorKind : uint32_t {
  kImageClass = 0,  // ZV_CLASS
  kNamedClass = 1,  // ZV_CLASS_REF
};

struct ClassDescriptor {
  uint32_t kind = kImageClass;
  uint32_t name = 0;  // the address of a string literal of the image; 0: none
  // The rest describes image classes only.
  uint32_t instanceSize = 0;
  int32_t super = -1;  // a class number of the list, -1: none
  bool hasConstructor = false;
  uint32_t constructor = 0, destructor = 0;
  bool isInterface = false;
  std::vector<int32_t> interfaces;  // class numbers
  struct Method {
    uint32_t name, routine;  // interfaces declare methods without routines
  };
  std::vector<Method> methods;
  struct Handler {
    uint32_t event, routine;
    int32_t number;
  };
  std::vector<Handler> handlers;
  struct MenuHandler {
    uint32_t item, routine;
  };
  std::vector<MenuHandler> menuHandlers;
  uint32_t virtualTable = 0;  // the address of virtualCount routines
  int32_t virtualCount = 0;
};

enum class ClassRead { kRead, kUnknownKind, kDamaged };

// Reads the descriptor at `address`.  kUnknownKind sets only out.kind;
// kDamaged gives the reason, worded to follow "because ".
ClassRead readClassDescriptor(const ImageMemory& memory, uint32_t address, ClassDescriptor& out, std::string& error);

// The text of a string literal that a checked descriptor names.
std::string literalText(const ImageMemory& memory, uint32_t address);

}  // namespace zv
