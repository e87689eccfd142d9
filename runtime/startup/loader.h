// The image loader: finds the application image (appended to the runtime's
// own file, or the development files), links it to the entry table,
// relocates its data and enters it.
#pragma once
#include <cstdint>

namespace zv {

// Runs the image; true once its entry point has returned, false if it could
// not be loaded (the reason has been shown).
bool runImage();

// The loaded image's blocks.
uint8_t* codeBase();
uint32_t codeLength();
uint8_t* dataBase();
uint32_t dataLength();

// "!" imports waiting for the plug-in and class registries, newest first.
struct DeferredImport {
  DeferredImport* next;
  char* name;  // without its "!"
  uint32_t chainHead;
};
DeferredImport* takeDeferredImports();
void releaseDeferredImport(DeferredImport* node);

// Patches a chain of the code block (checked when the image was linked) with
// displacements to routine.
void patchImageChain(uint32_t chainHead, const void* routine);

// A routine that reports a failed assertion naming what is missing.
const void* missingRoutine(const char* name);

// Resource item i of the image's resource block, numbered from 1: the open
// file and the absolute position of its first byte.
bool openResourceItem(int item, void** file, uint32_t* position);

}  // namespace zv
