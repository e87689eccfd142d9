/*
 * Parses the settings stream into plain values, then converts them into the runtime's installed
 * settings. readStoredSettings reads, in order, the type code byte, two big-endian words, the file
 * types, the messages, the MDI flag and the title, failing at the first short read or impossible
 * count. installSettings builds a complete Settings first, so a refused stream leaves the
 * previously installed one untouched. Only then does it replace the global, point the message
 * table at its messages and register the file types.
 */
#include "startup/settings.h"

#include <utility>

#include "base/bytes.h"
#include "files/filetypes.h"
#include "objects/messages.h"
#include "text/datastream.h"
#include "text/memorystream.h"

namespace zv {

namespace {

Settings installed;

bool readBe32(DataStream& s, uint32_t& value) {
  uint8_t b[4];
  if (!readBytes(s, b, 4)) return false;
  value = be32(b);
  return true;
}

// Every entry takes at least one byte, so a count beyond the stream's length
// is damage, refused before the entries are read.
bool readEntryCount(DataStream& s, uint32_t length, int32_t& count) {
  // A negative count, or one above the stream's byte length, is refused before any entry is read.
  return readCount(s, &count) && count >= 0 && uint32_t(count) <= length;
}

STRING make(const std::string& text) { return stringMake(text.data(), int32_t(text.size())); }

}  // namespace

bool readStoredSettings(const uint8_t* bytes, uint32_t length, StoredSettings& out) {
  // MemoryStream takes a signed length, so longer streams cannot be represented and are refused.
  if (length > 0x7FFFFFFF) return false;
  MemoryStream s(bytes, int32_t(length));
  // The output is reset first, but a failing read can still leave it partly filled.
  out = StoredSettings{};
  uint32_t language = 0;
  int32_t count = 0;
  if (!readBytes(s, &out.fileTypeCode, 1) || !readBe32(s, out.word) || !readBe32(s, language) ||
      !readEntryCount(s, length, count))
    return false;
  out.languageCode = int32_t(language);
  for (int32_t i = 0; i < count; ++i) {
    // The entry is added before its texts are read, so a failure leaves it partly filled.
    StoredFileType& t = out.fileTypes.emplace_back();
    if (!readString(s, &t.name) || !readString(s, &t.creator) || !readString(s, &t.macType) ||
        !readString(s, &t.extension))
      return false;
  }
  // The same length bound applies to the message count.
  if (!readEntryCount(s, length, count)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!readString(s, &out.messages.emplace_back())) return false;
  uint8_t mdi = 0;
  if (!readBytes(s, &mdi, 1) || !readString(s, &out.title)) return false;
  // Any nonzero byte turns MDI on.
  out.mdi = mdi != 0;
  return true;
}

const Settings& settings() { return installed; }

int32_t charsetForLanguage(int32_t code) {
  switch (code) {
    // Unlisted codes, 0 included, give 1; for example 13 gives 128.
    case 13: return 128;
    case 21: return 136;
    case 12: return 177;
    case 14: return 178;
    case 16: return 161;
    case 19: return 162;
    case 24: return 222;
    case 34: return 204;
    default: return 1;
  }
}

bool installSettings(const uint8_t* bytes, uint32_t length) {
  StoredSettings stored;
  if (!readStoredSettings(bytes, length, stored)) return false;
  Settings s;
  s.fileTypeCode = stored.fileTypeCode;
  s.word = stored.word;
  s.languageCode = stored.languageCode;
  s.charset = charsetForLanguage(stored.languageCode);
  for (const StoredFileType& t : stored.fileTypes)
    s.fileTypes.push_back({make(t.name), make(t.creator), make(t.macType), make(t.extension)});
  for (const std::string& m : stored.messages) s.messages.push_back(make(m));
  s.mdi = stored.mdi;
  s.title = make(stored.title);
  // installed must hold the messages before setMessages is given their address.
  installed = std::move(s);
  setMessages(installed.messages.data(), int32_t(installed.messages.size()));
  std::vector<FileTypeEntry> types;
  // The file type table is built from the plain texts, not from the STRINGs made above.
  for (const StoredFileType& t : stored.fileTypes) types.push_back({t.name, t.creator, t.macType, t.extension});
  setFileTypes(std::move(types));
  return true;
}

}  // namespace zv
