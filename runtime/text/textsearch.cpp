/*
 * Prepares a search for one needle in one text, then answers repeated next calls from a chosen
 * position. The constructor picks the method once. On a single-byte page it is an exact byte
 * search, or a folded search through the page's upper-case table when case is ignored and the
 * needle has cased bytes. On a double-byte page the search goes by characters, and in the
 * ignore-case case both texts are first copied and upper-cased. Those copies live in the searcher,
 * so text_ and find_ may point into the object itself.
 */
#include "text/textsearch.h"

#include "text/bytesearch.h"
#include "text/chartables.h"
#include "text/codepage.h"

namespace zv {

bool hasCasedBytes(const uint8_t* f, int32_t m) {
  const CharacterTables& t = characterTables();
  if (!t.doubleByte) {
    for (int32_t i = 0; i < m; i++)
      if (t.upper[f[i]] != f[i] || t.lower[f[i]] != f[i]) return true;
    return false;
  }
  std::string up(reinterpret_cast<const char*>(f), size_t(m)), down = up;
  codePageUpper(up.data(), m);
  codePageLower(down.data(), m);
  return up.compare(0, size_t(m), reinterpret_cast<const char*>(f), size_t(m)) != 0 ||
         down.compare(0, size_t(m), reinterpret_cast<const char*>(f), size_t(m)) != 0;
}

TextSearch::TextSearch(const uint8_t* s, int32_t n, const uint8_t* f, int32_t m, bool ignoreCase)
    : text_(s), n_(n), find_(f), m_(m) {
  const CharacterTables& t = characterTables();
  const bool cased = ignoreCase && hasCasedBytes(f, m);
  if (!t.doubleByte) {
    mode_ = cased ? Mode::folded : Mode::exact;
    return;
  }
  mode_ = Mode::characters;
  int32_t i = 0;
  while (i < m && i + charSize(t, f, i, m) < m) i += charSize(t, f, i, m);
  // A final lone lead byte sets halfCharacter_ to 1, so that after skips the second byte of the
  // matched character.
  halfCharacter_ = m > 0 && i == m - 1 && t.lead[f[i]] ? 1 : 0;
  if (!cased) return;
  textCopy_.assign(reinterpret_cast<const char*>(s), size_t(n));
  findCopy_.assign(reinterpret_cast<const char*>(f), size_t(m));
  codePageUpper(textCopy_.data(), n);
  codePageUpper(findCopy_.data(), m);
  text_ = reinterpret_cast<const uint8_t*>(textCopy_.data());
  find_ = reinterpret_cast<const uint8_t*>(findCopy_.data());
}

int32_t TextSearch::next(int32_t k) const {
  // A negative start searches from the beginning, and a start past the end finds nothing.
  if (k < 0) k = 0;
  if (k > n_) return -1;
  switch (mode_) {
    case Mode::exact: return findBytes(text_, n_, find_, m_, k);
    case Mode::folded: return findBytesFolded(text_, n_, find_, m_, k, characterTables().upper);
    case Mode::characters: return findCharacters(text_, n_, find_, m_, k);
  }
  return -1;
}

}  // namespace zv
