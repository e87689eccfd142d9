// The application's settings: the stream of the image's settings item, read
// once at start-up.
//
// The stream is read into plain values first (StoredSettings), so that
// zvdump, the tests and the runtime read it with the same code; only then
// does the runtime make its STRINGs and its message table from them.  A
// damaged stream is refused whole: nothing of it is installed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "text/string.h"

namespace zv {

// The stream as stored: a byte and a big-endian word kept but not
// interpreted, the language code (big-endian), the file types (a count,
// then four texts each), the message table (a count, then the texts), the
// MDI flag byte and the title.  Counts and texts are the data streams'.
struct StoredFileType {
  std::string name, creator, macType, extension;
  bool operator==(const StoredFileType&) const = default;
};
struct StoredSettings {
  uint8_t fileTypeCode = 0;
  uint32_t word = 0;
  int32_t languageCode = 0;
  std::vector<StoredFileType> fileTypes;
  std::vector<std::string> messages;
  bool mdi = false;
  std::string title;
};
// False when the stream ends early or holds a count that no stream of that
// length can hold.
bool readStoredSettings(const uint8_t* bytes, uint32_t length, StoredSettings& out);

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

// Reads the stream and makes it the application's settings, its messages
// the message table; false, with nothing changed, when the stream is damaged.
// The texts live until the process ends, as the message table asks.
bool installSettings(const uint8_t* bytes, uint32_t length);

}  // namespace zv
