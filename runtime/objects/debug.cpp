/*
 * Serves the image's debugging entry points. The Runtime instance is made once and cached; each
 * later request locks it again, so every caller holds its own reference. forgetRuntimeInstance
 * clears the cache when that instance is destroyed. Index queries walk the live list newest first,
 * skipping the runtime object passed in, so counts and indexes leave it out. The trace file is
 * opened on first use and stays open.
 */
#include "objects/debug.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/memory.h"
#include "objects/builtins.h"
#include "objects/object.h"

namespace zv {
namespace {

Object* runtimeInstance;

// The index-th live object, newest first, not counting skip.
Object* liveObjectAt(const Object* skip, int32_t index) {
  // Negative indexes give null, so each query returns its empty value.
  if (index < 0) return nullptr;
  for (Object* o = liveObjects(); o; o = o->next) {
    if (o == skip) continue;
    if (index-- == 0) return o;
  }
  return nullptr;
}

const char* className(const Object* o) {
  STRING name = nearestClassName(o->cls);
  return name ? stringCView(name) : "<Unnamed object class>";
}

FILE* traceFile;

}  // namespace

void forgetRuntimeInstance(Object* o, ClassRecord*) {
  if (o == runtimeInstance) runtimeInstance = nullptr;
}

}  // namespace zv

using namespace zv;

extern "C" Object* RuntimeDebugInstance() {
  if (runtimeInstance) {
    lockObject(runtimeInstance);
    return runtimeInstance;
  }
  ClassRecord* c = builtinClass("Runtime");
  if (!c) return nullptr;
  runtimeInstance = createObject(c);
  return runtimeInstance;
}

extern "C" int32_t RuntimeDebugObjectCount(Object* runtime) {
  int32_t n = 0;
  for (Object* o = liveObjects(); o; o = o->next) n += o != runtime;
  return n;
}

extern "C" int32_t RuntimeDebugObjectID(Object* runtime, int32_t index) {
  Object* o = liveObjectAt(runtime, index);
  // The object's address XORed with a fixed constant and cut to 32 bits; 0 when no object has that
  // index.
  return o ? int32_t(uint32_t(reinterpret_cast<uintptr_t>(o)) ^ 0x38D3B4u) : 0;
}

extern "C" STRING RuntimeDebugObjectClass(Object* runtime, int32_t index) {
  Object* o = liveObjectAt(runtime, index);
  if (!o) return nullptr;
  STRING name = nearestClassName(o->cls);
  // Locked for the caller, who unlocks it.
  stringLock(name);
  return name;
}

extern "C" int32_t RuntimeDebugObjectRefs(Object* runtime, int32_t index) {
  Object* o = liveObjectAt(runtime, index);
  return o ? o->refCount : 0;
}

extern "C" int32_t RuntimeDebugMemoryUsed() { return smallBytesInUse(); }

extern "C" void debugDumpObjects(STRING path) {
  FILE* f = std::fopen(stringCView(path), "wb");
  if (!f) return;
  std::fprintf(f, "%d used in heap1\r\n%d objects\r\n", smallBytesInUse(), liveObjectCount());
  for (Object* o = liveObjects(); o; o = o->next) std::fprintf(f, "%s\r\n", className(o));
  std::fclose(f);
}

extern "C" void lineTrace(STRING text) {
  // Opened once per process; each line is flushed so the file is current after every call.
  if (!traceFile) traceFile = std::fopen("trace.log", "wb");
  if (!traceFile) return;
  std::fwrite(stringCView(text), 1, size_t(stringLength(text)), traceFile);
  // Each text ends with a carriage return, not a line feed.
  std::fputc(13, traceFile);
  std::fflush(traceFile);
}
