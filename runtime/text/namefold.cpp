/*
 * Builds the 256-byte fold table once during static initialization and routes every comparison
 * through it. Each byte is replaced by its table entry, and the folded values are compared as
 * unsigned bytes, so ordering, equality and the folded key all agree. The STRING overloads turn a
 * counted string into a view with nameOf and share the string_view code.
 */
#include "text/namefold.h"

#include <array>

namespace zv {

namespace {

// The table starts as the identity, then ASCII a..z lose 32 ('a' 0x61 becomes 0x41), then the
// listed pairs overwrite their entries last.
constexpr std::array<uint8_t, 256> buildFold() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; i++) t[i] = uint8_t(i);
  for (int c = 'a'; c <= 'z'; c++) t[c] = uint8_t(c - 32);
  constexpr uint8_t pairs[][2] = {
      {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81},
      {0x8D, 0x82}, {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA},
      {0x93, 0xED}, {0x94, 0xEB}, {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1},
      {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD}, {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3},
      {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE}, {0xD8, 0xD9}, {0xF5, 0x49}};
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}

std::string_view nameOf(STRING s) {
  const int32_t n = stringLength(s);
  // A negative length becomes an empty view.
  return {stringCView(s), size_t(n < 0 ? 0 : n)};
}

}  // namespace

const std::array<uint8_t, 256> kNameFold = buildFold();

int32_t compareNames(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const uint8_t*>(a ? a : "");
  const auto* y = reinterpret_cast<const uint8_t*>(b ? b : "");
  for (;; x++, y++) {
    const uint8_t p = kNameFold[*x], q = kNameFold[*y];
    // The NUL terminator folds to 0, the smallest value, so a name that ends first sorts before a
    // longer one.
    if (p != q) return p > q ? 1 : -1;
    if (p == 0) return 0;
  }
}

int32_t compareNameBytes(const void* a, int32_t na, const void* b, int32_t nb) {
  const auto* x = static_cast<const uint8_t*>(a);
  const auto* y = static_cast<const uint8_t*>(b);
  if (na < 0) na = 0;
  if (nb < 0) nb = 0;
  const int32_t common = na < nb ? na : nb;
  for (int32_t i = 0; i < common; i++) {
    const uint8_t p = kNameFold[x[i]], q = kNameFold[y[i]];
    if (p != q) return p > q ? 1 : -1;
  }
  // Zero bytes inside the counts are compared like any other byte.
  return na < nb ? -1 : na > nb ? 1 : 0;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (kNameFold[uint8_t(a[i])] != kNameFold[uint8_t(b[i])]) return false;
  return true;
}

bool sameName(STRING a, STRING b) { return sameName(nameOf(a), nameOf(b)); }

bool sameName(STRING a, std::string_view b) { return sameName(nameOf(a), b); }

std::string foldedName(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = char(kNameFold[uint8_t(c)]);
  return key;
}

std::string foldedName(STRING name) { return foldedName(nameOf(name)); }

}  // namespace zv
