// The stream objects of the language: TextInputStream, TextOutputStream and
// BinaryStream, each over one file object that it owns until Close.
//
// Their fields follow the object header in the order compiled images allot
// them.  A closed stream stays usable and inert: reads give 0, 0.0 or the
// empty string, writes do nothing, nothing is raised.
#pragma once
#include <cstdint>

#include "files/linereader.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct TextInputStreamObject {
  Object header;
  LineBuffer input;
};
static_assert(sizeof(void*) != 4 || sizeof(TextInputStreamObject) == 1060, "the TextInputStream instance size");

struct TextOutputStreamObject {
  Object header;
  DataStream* file;
  STRING delimiter;  // empty: CR LF
};
static_assert(sizeof(void*) != 4 || sizeof(TextOutputStreamObject) <= 32, "within the TextOutputStream instance size");

struct BinaryStreamObject {
  Object header;
  DataStream* file;
  uint8_t littleEndian;
};
static_assert(sizeof(void*) != 4 || sizeof(BinaryStreamObject) <= 32, "within the BinaryStream instance size");

// The classes' destructors: a stream freed while open closes its file (and
// the output stream gives back its Delimiter).
void closeTextInputStream(Object* o, ClassRecord*);
void freeTextOutputStream(Object* o, ClassRecord*);
void closeBinaryStream(Object* o, ClassRecord*);

// A new stream object over file, which it then owns; nil for no file.
TextInputStreamObject* newTextInputStream(DataStream* file);
TextOutputStreamObject* newTextOutputStream(DataStream* file);
BinaryStreamObject* newBinaryStream(DataStream* file);

struct FolderItem;

}  // namespace zv

extern "C" {
zv::TextInputStreamObject* FolderItemOpenTextFile(zv::FolderItem* f);
zv::TextOutputStreamObject* FolderItemCreateTextFile(zv::FolderItem* f);
zv::TextOutputStreamObject* FolderItemAppendTextFile(zv::FolderItem* f);
zv::BinaryStreamObject* FolderItemOpenBinaryFile(zv::FolderItem* f, int32_t write);
zv::BinaryStreamObject* FolderItemCreateBinaryFile(zv::FolderItem* f);
zv::STRING TextInputStreamReadLine(zv::TextInputStreamObject* s);
zv::STRING TextInputStreamReadAll(zv::TextInputStreamObject* s);
int32_t TextInputStreamEOF(zv::TextInputStreamObject* s);
void TextInputStreamClose(zv::TextInputStreamObject* s);
void TextOutputStreamWrite(zv::TextOutputStreamObject* s, zv::STRING text);
void TextOutputStreamWriteLine(zv::TextOutputStreamObject* s, zv::STRING text);
void TextOutputStreamClose(zv::TextOutputStreamObject* s);
int32_t BinaryStreamReadByte(zv::BinaryStreamObject* s);
int32_t BinaryStreamReadShort(zv::BinaryStreamObject* s);
int32_t BinaryStreamReadLong(zv::BinaryStreamObject* s);
double BinaryStreamReadFloat(zv::BinaryStreamObject* s);
double BinaryStreamReadDouble(zv::BinaryStreamObject* s);
zv::STRING BinaryStreamReadPString(zv::BinaryStreamObject* s);
zv::STRING BinaryStreamRead(zv::BinaryStreamObject* s, int32_t n);
void BinaryStreamWriteByte(zv::BinaryStreamObject* s, int32_t v);
void BinaryStreamWriteShort(zv::BinaryStreamObject* s, int32_t v);
void BinaryStreamWriteLong(zv::BinaryStreamObject* s, int32_t v);
void BinaryStreamWriteFloat(zv::BinaryStreamObject* s, double v);
void BinaryStreamWriteDouble(zv::BinaryStreamObject* s, double v);
void BinaryStreamWritePString(zv::BinaryStreamObject* s, zv::STRING text);
void BinaryStreamWrite(zv::BinaryStreamObject* s, zv::STRING text);
int32_t BinaryStreamGetPosition(zv::BinaryStreamObject* s);
void BinaryStreamSetPosition(zv::BinaryStreamObject* s, int32_t offset);
int32_t BinaryStreamGetLength(zv::BinaryStreamObject* s);
void BinaryStreamSetLength(zv::BinaryStreamObject* s, int32_t n);
int32_t BinaryStreamEOF(zv::BinaryStreamObject* s);
void BinaryStreamClose(zv::BinaryStreamObject* s);
}
