// Repeated searches for one text in another with the language's InStr
// semantics (case ignored), on either kind of code page, and the exact
// variant.  The text functions that walk occurrences (Replace, ReplaceAll,
// CountFields, NthField) build one searcher and call next as often as they
// need, so any preparation is paid once per call of the function.
//
// A needle with no byte that changes under upper- or lower-casing is
// searched exactly, which finds the same occurrences without folding.  On a
// double-byte page a cased needle is searched in upper-cased copies of both
// texts; the copies keep byte positions.
#pragma once
#include <cstdint>
#include <string>

namespace zv {

class TextSearch {
 public:
  TextSearch(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, bool ignoreCase);

  // The 0-based offset of the first occurrence at or after k (on a
  // double-byte page k must start a character), or -1.
  int32_t next(int32_t k) const;

  // Where the search resumes after an occurrence at r.  A needle that ends
  // in a lone lead byte matched the first half of a character; the search
  // resumes after that character, never on its second byte.
  int32_t after(int32_t r) const { return r + m_ + halfCharacter_; }

 private:
  const uint8_t* text_;
  int32_t n_;
  const uint8_t* find_;
  int32_t m_;
  int32_t halfCharacter_ = 0;
  enum class Mode { exact, folded, characters } mode_;
  std::string textCopy_, findCopy_;
};

// True when casing would change some byte of the m bytes at f.
bool hasCasedBytes(const uint8_t* f, int32_t m);

}  // namespace zv
