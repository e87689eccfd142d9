// The image's class list: each entry becomes a class record of the image's
// own (kind 0) or names a built-in or plug-in class (kind 1).  Image classes
// are linked to their super classes, checked for loops and small instance
// sizes, and given their dispatch tables.
//
// Reads only the image's data block, through ImageReader: a damaged list
// throws ImageDamaged and binds nothing further.  Classes that plug-ins add
// are found through a hook that the plug-in registry fills.
#pragma once
#include <cstdint>
#include <string>

#include "objects/classes.h"
#include "objects/imagedata.h"

namespace zv {

struct ClassListHooks {
  ClassRecord* (*findPluginClass)(STRING name) = nullptr;  // controls, then classes
};
ClassListHooks& classListHooks();

// Binds the classes of the list at `list` (its count, then one descriptor
// address each) and leaves `list` after them.  Returns the application's
// class: the last image class that inherits Application, or Application.
ClassRecord* bindImageClasses(ImageReader& list);

// The same for tests and tools: false with the reason when the list is damaged.
bool bindImageClasses(uint32_t classList, std::string& error);

// A built-in or plug-in class by name: the registry first, then plug-ins.
ClassRecord* findNamedClass(STRING name);

// The image's classes by number.
ClassRecord* imageClass(int32_t number);
int32_t imageClassCount();

}  // namespace zv

extern "C" {
zv::Object* RuntimeNewObject(int32_t classNumber);
int RuntimeObjectIsa(zv::Object* o, int32_t classNumber);
void RuntimeCheckCast(zv::Object* o, int32_t classNumber);
void RuntimeNilObject();
}
