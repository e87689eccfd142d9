// String values: the one shared, reference-counted byte string that carries
// every text of the runtime and of the application image.
//
// A STRING is a pointer to a record or null, and null is the only empty
// string: no record ever has a length below 1.  The buffer always holds a
// length byte, the text and a NUL, so that both views cost nothing.
//
// Ownership: arguments are borrowed; every STRING result carries one
// reference for the caller, who gives it back with stringUnlock.  A record
// whose count is above 1 is never written; stringWritableByte copies first.
//
// Literals of the image are records that the image's data block holds one
// reference to; their capacity equals their length (a record made here has
// capacity length + 2).  They are never freed and never written in place.
//
// This layer asks the memory service for one block per string, the record
// followed by its buffer; when that fails the result is empty.  The buffer
// belongs to its record: nothing else frees or replaces it.
#pragma once
#include <cstdint>

namespace zv {

struct StringRecord {
  int32_t refCount;
  uint8_t* buffer;   // length byte, text, NUL
  int32_t capacity;  // bytes of the buffer's allocation
  int32_t length;
};
static_assert(sizeof(void*) != 4 || sizeof(StringRecord) == 16,
              "compiled images read and write the string record's fields");

using STRING = StringRecord*;

inline int32_t stringLength(STRING s) { return s ? s->length : 0; }
inline bool isLiteral(STRING s) { return s && s->capacity < s->length + 2; }

// The views: NUL-terminated text, and the length-prefixed buffer (length
// byte 255 for longer strings).  Null gives static empty forms that must not
// be written.  Valid while the caller holds a reference.
const char* stringCView(STRING s);
const uint8_t* stringPView(STRING s);

void stringLock(STRING s);
void stringUnlock(STRING s);

// n <= 0: null.  Null bytes: the text is left zero for the caller to fill.
STRING stringMake(const void* bytes, int32_t n);
STRING stringFromText(const char* text);  // up to its NUL

// variable = value, with the references moved accordingly.
void stringAssign(STRING& variable, STRING value);

STRING stringConcat(STRING a, STRING b);
void stringAppend(STRING& variable, STRING b);
STRING stringAppendByte(STRING a, uint8_t c);

// Substrings.  Whenever the whole of a is asked for, a itself is returned
// (locked), not a copy.  Counts out of range are clamped, never followed.
STRING stringLeft(STRING a, int32_t n);
STRING stringRight(STRING a, int32_t n);
STRING stringFrom(STRING a, int32_t k);  // the bytes after the first k
STRING stringMiddle(STRING a, int32_t k, int32_t n);

// A byte of the variable's text that may be written (index from 0).  A shared
// record or a literal is first replaced by a private copy.  An index out of
// range is a failed assertion; the result is then a scratch byte, so the
// caller's write lands nowhere.
uint8_t* stringWritableByte(STRING& variable, int32_t index);

// Unsigned byte order of the NUL-terminated view against text: -1, 0, 1.
int32_t stringCompareText(STRING a, const char* text);

// Case-insensitive comparison under the user's locale: -1, 0, 1.
int32_t stringCompare(STRING a, STRING b);

STRING stringFromInteger(int32_t value);

// The four-character code of a text: "????" for empty; otherwise its first
// bytes in memory order, unused high bytes 0.
uint32_t stringToOSType(STRING s);

}  // namespace zv

// The entry table's string services.
extern "C" {
void RuntimeLockString(zv::STRING s);
void RuntimeUnlockString(zv::STRING s);
zv::STRING RuntimeAddString(zv::STRING a, zv::STRING b);
int32_t RuntimeStringCompare(zv::STRING a, zv::STRING b);
char* StringGetCString(zv::STRING s);
char* StringToCString(zv::STRING s);
unsigned char* StringGetPString(zv::STRING s);
unsigned char* StringToPString(zv::STRING s);
uint32_t StringToOSType(zv::STRING s);
zv::STRING ZOVABuildString(const void* bytes, int32_t count);
void ZOVALockString(zv::STRING s);
void ZOVAUnlockString(zv::STRING s);
zv::STRING stringGetter(void* object, int32_t offset);
void stringSetter(void* object, int32_t offset, zv::STRING value);
}
