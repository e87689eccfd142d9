// CountFields and NthField.
//
// Compiled code splits a message with CountFields and then NthField for 1 to
// n, which would search the message from its start n times.  NthField
// therefore remembers, for the last string and separator it walked, which
// field it reached and where that field begins and ends, and a later call for the
// same string and separator and a field at or beyond that one resumes there.
//
// The remembered string is identified by its record, and the memory holds a
// reference on it: a record with a second reference is never written in
// place (the string layer copies first), and a record that is referenced
// cannot be freed and its address reused by another string.  So the position
// always belongs to the bytes it was found in.  The separator is compared by
// its bytes, since images often build it afresh for every call.
#include <string>

#include "text/textfunctions.h"
#include "text/textsearch.h"

using zv::STRING;

namespace {

const uint8_t* bytesOf(STRING s) { return zv::stringPView(s) + 1; }

struct FieldPosition {
  STRING text = nullptr;  // holds one reference
  std::string separator;
  int32_t field = 0;  // field reached, 1-based
  int32_t start = 0;  // its first byte, 0-based
  int32_t end = 0;    // the separator after it, -1 when it is the last
} remembered;

constexpr int32_t kNotSearched = -2;

void remember(STRING s, const uint8_t* sep, int32_t m, int32_t field, int32_t start, int32_t end) {
  if (remembered.text != s) {
    zv::stringLock(s);
    zv::stringUnlock(remembered.text);
    remembered.text = s;
  }
  remembered.separator.assign(reinterpret_cast<const char*>(sep), size_t(m));
  remembered.field = field;
  remembered.start = start;
  remembered.end = end;
}

}  // namespace

namespace zv {

void forgetFieldPosition() {
  stringUnlock(remembered.text);
  remembered = FieldPosition();
}

}  // namespace zv

extern "C" {

int32_t StringCountFields(STRING s, STRING separator) {
  const int32_t n = zv::stringLength(s), m = zv::stringLength(separator);
  if (!n) return 0;
  if (!m) return 1;
  const zv::TextSearch search(bytesOf(s), n, bytesOf(separator), m, true);
  int32_t count = 1;
  for (int32_t at = search.next(0); at >= 0; at = search.next(search.after(at))) count++;
  return count;
}

STRING StringNthField(STRING s, STRING separator, int32_t n) {
  const int32_t len = zv::stringLength(s), m = zv::stringLength(separator);
  if (!len || !m || n <= 0) return nullptr;
  const uint8_t* sep = bytesOf(separator);
  const zv::TextSearch search(bytesOf(s), len, sep, m, true);
  int32_t field = 1, start = 0, end = kNotSearched;
  if (remembered.text == s && remembered.field <= n &&
      remembered.separator.compare(0, std::string::npos, reinterpret_cast<const char*>(sep), size_t(m)) == 0) {
    field = remembered.field;
    start = remembered.start;
    end = remembered.end;
  }
  // A field after a separator is searched from the separator's resume point.
  auto searchFrom = [&](int32_t fieldStart) { return fieldStart ? search.after(fieldStart - m) : 0; };
  for (; field < n; field++) {
    const int32_t at = end != kNotSearched ? end : search.next(searchFrom(start));
    end = kNotSearched;
    if (at < 0) {
      remember(s, sep, m, field, start, -1);
      return nullptr;
    }
    start = at + m;
  }
  if (end == kNotSearched) end = search.next(searchFrom(start));
  remember(s, sep, m, field, start, end);
  return zv::stringMiddle(s, start, (end < 0 ? len : end) - start);
}

}  // extern "C"
