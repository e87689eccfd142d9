#include "text/codepage.h"

namespace zv {

namespace {

int32_t hostPage = 1252;

bool isLead(uint8_t b) { return hostPage == 932 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)); }

// Full-width Latin letters of page 932: A-Z at 0x8260-0x8279, a-z at
// 0x8281-0x829A.
bool wideUpper(uint8_t lead, uint8_t trail) { return lead == 0x82 && trail >= 0x60 && trail <= 0x79; }
bool wideLower(uint8_t lead, uint8_t trail) { return lead == 0x82 && trail >= 0x81 && trail <= 0x9A; }

template <bool toUpper>
void convert(char* bytes, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    uint8_t& b = reinterpret_cast<uint8_t&>(bytes[i]);
    if (isLead(b)) {
      if (i + 1 >= n) return;
      uint8_t& t = reinterpret_cast<uint8_t&>(bytes[++i]);
      if (toUpper && wideLower(b, t)) t = uint8_t(t - 0x21);
      if (!toUpper && wideUpper(b, t)) t = uint8_t(t + 0x21);
      continue;
    }
    if (toUpper && b >= 'a' && b <= 'z') b = uint8_t(b - 32);
    if (!toUpper && b >= 'A' && b <= 'Z') b = uint8_t(b + 32);
  }
}

uint8_t fold(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b; }

}  // namespace

void useHostCodePage(int32_t page) { hostPage = page; }

bool codePageIsLeadByte(uint8_t byte) { return isLead(byte); }

void codePageUpper(char* bytes, int32_t n) { convert<true>(bytes, n); }
void codePageLower(char* bytes, int32_t n) { convert<false>(bytes, n); }

uint16_t codePageCharClass(const char* bytes, int32_t n) {
  const uint8_t b = uint8_t(bytes[0]);
  if (n >= 2 && isLead(b)) {
    const uint8_t t = uint8_t(bytes[1]);
    if (b == 0x81 && t == 0x40) return kClassSpace | kClassBlank;  // ideographic space
    if (wideUpper(b, t)) return kClassUpper;
    if (wideLower(b, t)) return kClassLower;
    return 0;
  }
  if (b == ' ' || b == '\t') return kClassSpace | kClassBlank;
  if (b >= 0x0A && b <= 0x0D) return kClassSpace;
  if (b >= 'A' && b <= 'Z') return kClassUpper;
  if (b >= 'a' && b <= 'z') return kClassLower;
  return 0;
}

// Letters first by their folded value, then, for texts equal so, lower case
// before upper case at the first place where they differ: the order the
// system's collation gives plain ASCII words.
bool codePageCompare(const char* a, int32_t na, const char* b, int32_t nb, int32_t* order) {
  const uint8_t* x = reinterpret_cast<const uint8_t*>(a);
  const uint8_t* y = reinterpret_cast<const uint8_t*>(b);
  const int32_t n = na < nb ? na : nb;
  for (int32_t i = 0; i < n; i++) {
    if (fold(x[i]) != fold(y[i])) {
      *order = fold(x[i]) < fold(y[i]) ? -1 : 1;
      return true;
    }
  }
  if (na != nb) {
    *order = na < nb ? -1 : 1;
    return true;
  }
  for (int32_t i = 0; i < n; i++) {
    if (x[i] != y[i]) {
      *order = x[i] > y[i] ? -1 : 1;  // 'a' (0x61) before 'A' (0x41)
      return true;
    }
  }
  *order = 0;
  return true;
}

}  // namespace zv
