// RuntimeInit: the image comes to life.  The built-in classes are made, the
// image's class list becomes class records bound to them, its project items
// are created, its settings read, and its application object is created and
// given its first events.
//
// Everything read from the image is checked against the image's blocks
// first; a damaged class list or item table is refused with a message and
// the application does not start.  Steps that belong to subsystems built
// elsewhere (window classes, OLE, plug-ins, pictures, the menu bar, MDI) are
// hooks that those subsystems fill.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objects/classlist.h"
#include "objects/messages.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct StartupHooks {
  void (*beforeClasses)() = nullptr;       // window classes, OLE, system colours
  void (*installPlugins)() = nullptr;      // embedded plug-ins, then their classes
  void (*resolveDeferredImports)() = nullptr;
  // Project items whose objects other subsystems make; null leaves the slot empty.
  Object* (*makePicture)(uint32_t word, const uint8_t* data) = nullptr;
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

struct FileType {
  STRING name, creator, macType, extension;
};

struct Settings {
  uint8_t fileTypeCode = 0;
  uint32_t word = 0;
  int32_t languageCode = 0;
  std::vector<FileType> fileTypes;
  std::vector<STRING> messages;
  bool mdi = false;
  STRING title = nullptr;
  int32_t charset = 1;
};
const Settings& settings();
int32_t charsetForLanguage(int32_t languageCode);

// The image's project objects by item number.
Object* projectObject(int32_t item);  // no reference added
Object* applicationObject();

// How long RuntimeInit took, in seconds.
double runtimeInitSeconds();

// The class list's work (its classes, then its project items and the
// application object), for RuntimeInit and for tests: false (with the
// reason, worded to follow "because ") when the image's tables are damaged.
bool readClassList(uint32_t classList, std::string& error);

// Splits a command line into document paths: a double-quoted run is one
// item, otherwise a run up to a space; spaces between items are skipped.
std::vector<std::string> splitCommandLine(const char* line);

}  // namespace zv

extern "C" {
void RuntimeInit(uint32_t classList);
zv::Object* RuntimeProjectObject(int32_t item);
zv::Object* RuntimePictureReference(int32_t item);
void ApplicationNewDocument(zv::Object* app);
void ApplicationOpenDocument(zv::Object* app, zv::Object* item);
}
