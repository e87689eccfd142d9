// The entry table's string services: the image's and the plug-ins' door to
// the string layer.  Each is a thin, cdecl wrapper; the rules live in
// string.cpp.
#include <cstring>

#include "text/string.h"

using zv::STRING;

extern "C" {

// The Runtime and ZOVA names are the same two calls, so a string locked through one family can be
// unlocked through the other.
void RuntimeLockString(STRING s) { zv::stringLock(s); }
void RuntimeUnlockString(STRING s) { zv::stringUnlock(s); }
void ZOVALockString(STRING s) { zv::stringLock(s); }
void ZOVAUnlockString(STRING s) { zv::stringUnlock(s); }

STRING RuntimeAddString(STRING a, STRING b) { return zv::stringConcat(a, b); }

int32_t RuntimeStringCompare(STRING a, STRING b) { return zv::stringCompare(a, b); }

// The Get and To forms make the same call and build no new string; the const is cast away only to
// fit the C signature.
char* StringGetCString(STRING s) { return const_cast<char*>(zv::stringCView(s)); }
char* StringToCString(STRING s) { return const_cast<char*>(zv::stringCView(s)); }
unsigned char* StringGetPString(STRING s) { return const_cast<uint8_t*>(zv::stringPView(s)); }
unsigned char* StringToPString(STRING s) { return const_cast<uint8_t*>(zv::stringPView(s)); }

uint32_t StringToOSType(STRING s) { return zv::stringToOSType(s); }

STRING ZOVABuildString(const void* bytes, int32_t count) { return zv::stringMake(bytes, count); }

// The field is read with memcpy at a byte offset, so the offset need not be aligned for a pointer.
// The lock gives the caller its own reference. A null object gives null.
STRING stringGetter(void* object, int32_t offset) {
  if (!object) return nullptr;
  STRING s;
  std::memcpy(&s, static_cast<char*>(object) + offset, sizeof s);
  zv::stringLock(s);
  return s;
}

// The new value is locked before the old one is unlocked. That way, storing the string a field
// already holds never drops it to zero references in between.
void stringSetter(void* object, int32_t offset, STRING value) {
  if (!object) return;
  char* field = static_cast<char*>(object) + offset;
  STRING old;
  std::memcpy(&old, field, sizeof old);
  zv::stringLock(value);
  std::memcpy(field, &value, sizeof value);
  zv::stringUnlock(old);
}

}  // extern "C"
