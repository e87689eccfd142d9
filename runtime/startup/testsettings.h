// Tests' writer of settings streams: a well-formed stream from plain values,
// and the pieces to build damaged ones by hand.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "startup/settings.h"
#include "text/datastream.h"

namespace zv::test {

struct SettingsBytes {
  std::vector<uint8_t> bytes;

  SettingsBytes& byte(uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  SettingsBytes& word(uint32_t w) {
    appendBe32(bytes, w);
    return *this;
  }
  SettingsBytes& count(int32_t n) {
    uint8_t b[kMaxCountBytes];
    bytes.insert(bytes.end(), b, b + encodeCount(n, b));
    return *this;
  }
  SettingsBytes& raw(std::initializer_list<uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  SettingsBytes& text(const std::string& t) {
    count(int32_t(t.size()));
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
};

inline std::vector<uint8_t> settingsStream(const StoredSettings& s) {
  SettingsBytes b;
  b.byte(s.fileTypeCode).word(s.word).word(uint32_t(s.languageCode)).count(int32_t(s.fileTypes.size()));
  for (const StoredFileType& t : s.fileTypes) b.text(t.name).text(t.creator).text(t.macType).text(t.extension);
  b.count(int32_t(s.messages.size()));
  for (const std::string& m : s.messages) b.text(m);
  b.byte(s.mdi).text(s.title);
  return b.bytes;
}

// A stream of every field, long enough that its counts take two bytes.
inline StoredSettings sampleSettings() {
  StoredSettings s;
  s.fileTypeCode = 7;
  s.word = 0x01020304;
  s.languageCode = 13;
  s.fileTypes = {{"text", "R*ch", "TEXT", ".txt"}, {"", "", "", ".log"}};
  for (int i = 0; i < 70; ++i) s.messages.push_back("message " + std::to_string(i));
  s.messages[4] = "%1 was not handled";
  s.messages[5].clear();
  s.mdi = true;
  s.title = std::string(100, 'T');
  return s;
}

}  // namespace zv::test
