// What the text functions' tests share: a borrowed STRING made from a text,
// the taking of a result, and the choice of code page (the host build
// switches its stand-in; under Windows the system's page decides which tests
// can run).
#pragma once
#include <string>
#include <string_view>

#include "text/chartables.h"
#include "text/codepage.h"
#include "text/string.h"

namespace zvtest {

struct Text {
  zv::STRING s;
  explicit Text(std::string_view text) : s(zv::stringMake(text.data(), int32_t(text.size()))) {}
  ~Text() { zv::stringUnlock(s); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  operator zv::STRING() const { return s; }
};

// The bytes of a result, whose reference is given back.
inline std::string take(zv::STRING s) {
  std::string bytes(zv::stringCView(s), size_t(zv::stringLength(s)));
  zv::stringUnlock(s);
  return bytes;
}

// Whether the page in use is (or could be made) double-byte as asked.
inline bool usePage(bool doubleByte) {
#ifdef ZV_HOST
  zv::useHostCodePage(doubleByte ? 932 : 1252);
  zv::rebuildCharacterTables();
  return true;
#else
  return zv::characterTables().doubleByte == doubleByte;
#endif
}

}  // namespace zvtest
