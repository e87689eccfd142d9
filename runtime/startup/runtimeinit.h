// RuntimeInit: the image comes to life.  Plug-ins are installed, the
// image's class list becomes class records bound to the built-in classes
// (installed by the loader before the image runs), its project items
// are created (settings.h, projectitems.h), and its application object is
// created and given its first events (documents.h).  This file keeps the
// order of those steps; each step lives in its own file.
//
// Everything read from the image is checked against the image's blocks
// first; a damaged class list or item table is refused with a message and
// the application does not start.  Steps that belong to subsystems built
// elsewhere (window classes, OLE, plug-ins, pictures, the menu bar, MDI) are
// hooks that those subsystems fill.
#pragma once
#include <cstdint>
#include <string>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct StartupHooks {
  void (*beforeClasses)() = nullptr;       // window classes, OLE, system colours
  void (*installPlugins)() = nullptr;      // embedded plug-ins, then their classes
  void (*resolveDeferredImports)() = nullptr;
  // Project items whose objects other subsystems make; null leaves the slot empty.
  // A picture's data tells its own length; `available` is what is left of
  // the data block from its first byte, the most it may take.
  Object* (*makePicture)(uint32_t word, const uint8_t* data, uint32_t available) = nullptr;
  void (*buildMenuBar)(const uint8_t* description, uint32_t length) = nullptr;
  Object* (*makeMovie)(const uint8_t* data, uint32_t length) = nullptr;
  Object* (*makeSound)(const uint8_t* data, uint32_t length) = nullptr;
  Object* (*makeWordItem)(int kind, uint32_t word) = nullptr;  // kinds 7 and 8
  Object* (*makeCursor)(int32_t resourceItem) = nullptr;
  Object* (*makeDatabaseItem)(STRING name, uint32_t a, uint32_t b) = nullptr;
  void (*createMdiFrame)(STRING title) = nullptr;
  void (*finishMdiFrame)() = nullptr;
};
StartupHooks& startupHooks();

Object* applicationObject();

// How long RuntimeInit took, in seconds.
double runtimeInitSeconds();

// The class list's work (its classes, then its project items and the
// application object), for RuntimeInit and for tests: false (with the
// reason, worded to follow "because ") when the image's tables are damaged.
bool readClassList(uint32_t classList, std::string& error);

}  // namespace zv

extern "C" {
// The application object, with a reference for the caller.
zv::Object* getAppObject();
void RuntimeInit(uint32_t classList);
}
