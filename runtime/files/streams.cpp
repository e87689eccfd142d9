/*
 * Implements the runtime calls behind the TextInputStream, TextOutputStream and BinaryStream
 * objects, each of which wraps one DataStream pointer. The FolderItem entry points open a file by
 * path and mode and pass it to a new* constructor. That constructor gives nil when the file did
 * not open and otherwise stores the file in the object, and every later call goes through that
 * pointer. Close and the class destructors both use closeFile, which deletes the file and clears
 * the pointer, so each call checks for a nil file and a closed stream does nothing instead of
 * failing. Binary values pass through a byte-order step chosen on each call from the littleEndian
 * field.
 */
#include "files/streams.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/fileobject.h"
#include "files/folderitem.h"
#include "objects/builtins.h"

namespace zv {
namespace {

// The pointer is taken by reference so it is cleared in the object itself; a second Close, or the
// destructor after Close, then finds nil and returns.
void closeFile(DataStream*& file) {
  if (!file) return;
  file->close();
  delete file;
  file = nullptr;
}

// Only allocates the object, and the caller stores the file in it. A nil file gives nil without
// allocating, and if the object cannot be made the file is deleted here, so the caller never frees
// it on that path.
template <class T>
T* newStream(const char* className, DataStream* file) {
  if (!file) return nullptr;
  auto* s = reinterpret_cast<T*>(createObject(builtinClass(className)));
  if (!s) {
    delete file;
    return nullptr;
  }
  return s;
}

STRING makeString(const std::string& bytes) { return stringMake(bytes.data(), int32_t(bytes.size())); }

// A nil stream reads as a closed one, so every binary call treats the two alike.
DataStream* binaryFile(BinaryStreamObject* s) { return s ? s->file : nullptr; }

// The file holds big-endian values unless LittleEndian is set; the host is
// little-endian.
void applyOrder(const BinaryStreamObject* s, uint8_t* bytes, size_t n) {
  // Example: a big-endian short 1 is read as 00 01 and reversed to 01 00, and memcpy then gives 1
  // on the host.
  if (!s->littleEndian) std::reverse(bytes, bytes + n);
}

template <class T>
T readValue(BinaryStreamObject* s) {
  DataStream* f = binaryFile(s);
  uint8_t bytes[sizeof(T)];
  int32_t got = 0;
  // A short read, as at the end of the file, or a closed stream gives the zero value of T rather
  // than a partial value.
  if (!f || !f->read(bytes, sizeof(T), &got) || got != int32_t(sizeof(T))) return T{};
  applyOrder(s, bytes, sizeof(T));
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

template <class T>
void writeValue(BinaryStreamObject* s, T value) {
  DataStream* f = binaryFile(s);
  if (!f) return;
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  applyOrder(s, bytes, sizeof(T));
  f->write(bytes, sizeof(T));
}

void writeText(DataStream* f, STRING text) {
  // Nothing is written for empty text or a closed stream.
  if (f && stringLength(text) > 0) f->write(stringCView(text), stringLength(text));
}

// A Boolean argument is one byte; the rest of its slot is not the image's.
bool flag(int32_t argument) { return (argument & 0xFF) != 0; }

}  // namespace

// Runs when the object is freed; closeFile makes it harmless after an explicit Close.
void closeTextInputStream(Object* o, ClassRecord*) { closeFile(reinterpret_cast<TextInputStreamObject*>(o)->input.file); }
void freeTextOutputStream(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<TextOutputStreamObject*>(o);
  closeFile(s->file);
  // The delimiter is unlocked once here, on free, so whoever sets Delimiter must hold a lock for
  // it.
  stringUnlock(s->delimiter);
  s->delimiter = nullptr;
}
void closeBinaryStream(Object* o, ClassRecord*) { closeFile(reinterpret_cast<BinaryStreamObject*>(o)->file); }

TextInputStreamObject* newTextInputStream(DataStream* file) {
  auto* s = newStream<TextInputStreamObject>("TextInputStream", file);
  // The file is stored only once the object exists; on failure newStream has already deleted it.
  if (s) s->input.file = file;
  return s;
}
TextOutputStreamObject* newTextOutputStream(DataStream* file) {
  auto* s = newStream<TextOutputStreamObject>("TextOutputStream", file);
  if (s) s->file = file;
  return s;
}
BinaryStreamObject* newBinaryStream(DataStream* file) {
  auto* s = newStream<BinaryStreamObject>("BinaryStream", file);
  if (s) s->file = file;
  return s;
}

}  // namespace zv

using namespace zv;

// Opening from a folder item.

extern "C" TextInputStreamObject* FolderItemOpenTextFile(FolderItem* f) {
  if (!f) return nullptr;
  // A missing file makes openFile give nil, and newTextInputStream turns that into a nil stream.
  return newTextInputStream(openFile(folderItemPath(f), FileMode::read));
}

extern "C" TextOutputStreamObject* FolderItemCreateTextFile(FolderItem* f) {
  if (!f) return nullptr;
  return newTextOutputStream(openFile(folderItemPath(f), FileMode::create));
}

extern "C" TextOutputStreamObject* FolderItemAppendTextFile(FolderItem* f) {
  if (!f) return nullptr;
  const std::string path = folderItemPath(f);
  // Opening read-write first keeps the existing bytes, and moving the position to the length makes
  // writes append. If that open fails, as for a missing file, the file is created instead.
  FileObject* file = openFile(path, FileMode::readWrite);
  if (file)
    file->setPosition(file->length());
  else
    file = openFile(path, FileMode::create);
  return newTextOutputStream(file);
}

extern "C" BinaryStreamObject* FolderItemOpenBinaryFile(FolderItem* f, int32_t write) {
  if (!f) return nullptr;
  // flag reads only the low byte of write, so 0x100 counts as false.
  return newBinaryStream(openFile(folderItemPath(f), flag(write) ? FileMode::readWrite : FileMode::read));
}

extern "C" BinaryStreamObject* FolderItemCreateBinaryFile(FolderItem* f) {
  if (!f) return nullptr;
  return newBinaryStream(openFile(folderItemPath(f), FileMode::create));
}

// Text input.

// Most lines lie whole in the buffer and are made from it in place.
extern "C" STRING TextInputStreamReadLine(TextInputStreamObject* s) {
  const char* bytes = nullptr;
  int32_t n = 0;
  // When the buffer holds a whole line, the string is made straight from the buffer; otherwise
  // readLine builds the line into a std::string first.
  if (s && takeBufferedLine(s->input, &bytes, &n)) return stringMake(bytes, n);
  std::string line;
  // Nil means no line could be read; a closed stream also gives nil.
  if (!s || !readLine(s->input, line)) return nullptr;
  return makeString(line);
}

extern "C" STRING TextInputStreamReadAll(TextInputStreamObject* s) {
  std::string text;
  if (!s || !readAll(s->input, text)) return nullptr;
  return makeString(text);
}

// True only for a stream whose line buffer is at its end; nil gives false.
extern "C" int32_t TextInputStreamEOF(TextInputStreamObject* s) { return s && lineBufferAtEnd(s->input); }

extern "C" void TextInputStreamClose(TextInputStreamObject* s) {
  if (s) closeFile(s->input.file);
}

// Text output.  Each write goes to the system before the call returns, so a
// process that dies afterwards has lost nothing it wrote.

extern "C" void TextOutputStreamWrite(TextOutputStreamObject* s, STRING text) {
  if (s) writeText(s->file, text);
}

extern "C" void TextOutputStreamWriteLine(TextOutputStreamObject* s, STRING text) {
  if (!s || !s->file) return;
  const int32_t n = stringLength(text);
  const int32_t nd = stringLength(s->delimiter);
  // One write per line: the text and its end together.
  char small[512];
  std::string large;
  char* line = small;
  // The buffer needs room for the text plus whichever ending is written, and max(nd, 2) covers CR
  // LF when there is no delimiter. Example: 510 bytes of text with no delimiter need 512 and still
  // fit in small, while 511 bytes need 513 and go to large.
  if (n + std::max(nd, 2) > int32_t(sizeof small)) {
    large.resize(size_t(n) + size_t(std::max(nd, 2)));
    line = large.data();
  }
  if (n > 0) std::memcpy(line, stringCView(text), size_t(n));
  if (nd > 0) {
    std::memcpy(line + n, stringCView(s->delimiter), size_t(nd));
  } else {
    // No delimiter set means CR LF.
    line[n] = '\r';
    line[n + 1] = '\n';
  }
  // A single write carries both the text and its ending.
  s->file->write(line, n + (nd > 0 ? nd : 2));
}

extern "C" void TextOutputStreamClose(TextOutputStreamObject* s) {
  if (s) closeFile(s->file);
}

// Binary streams.

extern "C" int32_t BinaryStreamReadByte(BinaryStreamObject* s) { return readValue<uint8_t>(s); }
// The int16_t is sign-extended to int32, so bytes FF FE read big-endian give -2.
extern "C" int32_t BinaryStreamReadShort(BinaryStreamObject* s) { return readValue<int16_t>(s); }
extern "C" int32_t BinaryStreamReadLong(BinaryStreamObject* s) { return readValue<int32_t>(s); }
// The float widens to double exactly.
extern "C" double BinaryStreamReadFloat(BinaryStreamObject* s) { return readValue<float>(s); }
extern "C" double BinaryStreamReadDouble(BinaryStreamObject* s) { return readValue<double>(s); }

extern "C" STRING BinaryStreamReadPString(BinaryStreamObject* s) {
  DataStream* f = binaryFile(s);
  uint8_t n = 0;
  int32_t got = 0;
  // The count byte comes first. A count of 0, like a missing or short read, gives nil rather than
  // an empty string.
  if (!f || !f->read(&n, 1, &got) || got != 1 || n == 0) return nullptr;
  // A count byte is at most 255, so this buffer always holds the body.
  char bytes[255];
  // A body shorter than its count gives nil.
  if (!f->read(bytes, n, &got) || got != n) return nullptr;
  return stringMake(bytes, n);
}

// Never more than the file can still give is allocated: a count read from a
// damaged file must not become a huge allocation.
extern "C" STRING BinaryStreamRead(BinaryStreamObject* s, int32_t n) {
  DataStream* f = binaryFile(s);
  if (!f || n <= 0) return nullptr;
  // left is what lies between the position and the end; a position at or past the end gives nil.
  const int32_t left = f->length() - f->position();
  if (left <= 0) return nullptr;
  // Example: a 6-byte file at position 2 that is asked for 0x7FFFFFFF bytes allocates only 4.
  std::string bytes(size_t(std::min(n, left)), '\0');
  int32_t got = 0;
  if (!f->read(bytes.data(), int32_t(bytes.size()), &got) || got <= 0) return nullptr;
  // The string has as many bytes as the read returned, which may be fewer than were allocated.
  return stringMake(bytes.data(), got);
}

// Only the low 8 bits of v are written, so 0x1FF writes FF.
extern "C" void BinaryStreamWriteByte(BinaryStreamObject* s, int32_t v) { writeValue<uint8_t>(s, uint8_t(v)); }
extern "C" void BinaryStreamWriteShort(BinaryStreamObject* s, int32_t v) { writeValue<int16_t>(s, int16_t(v)); }
extern "C" void BinaryStreamWriteLong(BinaryStreamObject* s, int32_t v) { writeValue<int32_t>(s, v); }
// The double is narrowed to float first, so any precision beyond float is lost.
extern "C" void BinaryStreamWriteFloat(BinaryStreamObject* s, double v) { writeValue<float>(s, float(v)); }
extern "C" void BinaryStreamWriteDouble(BinaryStreamObject* s, double v) { writeValue<double>(s, v); }

extern "C" void BinaryStreamWritePString(BinaryStreamObject* s, STRING text) {
  DataStream* f = binaryFile(s);
  if (!f) return;
  uint8_t bytes[256];
  // Longer text is cut to 255 bytes so its length fits the one count byte. The record is then 1 +
  // n bytes, written in a single call; empty text writes just a 0 count.
  const int32_t n = std::min(stringLength(text), 255);
  bytes[0] = uint8_t(n);
  if (n > 0) std::memcpy(bytes + 1, stringCView(text), size_t(n));
  f->write(bytes, n + 1);
}

// Raw bytes, with no count byte or ending.
extern "C" void BinaryStreamWrite(BinaryStreamObject* s, STRING text) { writeText(binaryFile(s), text); }

extern "C" int32_t BinaryStreamGetPosition(BinaryStreamObject* s) {
  DataStream* f = binaryFile(s);
  // A closed stream reports position 0, and its length is also 0.
  return f ? f->position() : 0;
}
extern "C" void BinaryStreamSetPosition(BinaryStreamObject* s, int32_t offset) {
  if (DataStream* f = binaryFile(s)) f->setPosition(offset);
}
extern "C" int32_t BinaryStreamGetLength(BinaryStreamObject* s) {
  DataStream* f = binaryFile(s);
  return f ? f->length() : 0;
}
extern "C" void BinaryStreamSetLength(BinaryStreamObject* s, int32_t n) {
  if (DataStream* f = binaryFile(s)) f->setLength(n);
}
extern "C" int32_t BinaryStreamEOF(BinaryStreamObject* s) {
  DataStream* f = binaryFile(s);
  // A closed or nil stream counts as being at the end.
  return !f || f->atEnd();
}
extern "C" void BinaryStreamClose(BinaryStreamObject* s) {
  if (s) closeFile(s->file);
}
