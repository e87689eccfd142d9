// Drives the string primitives with a byte script over four variables and
// checks every record against a plain model after each step: contents,
// layout, and that each record's count equals the variables holding it.
#include "text/string.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/assertion.h"
#include "base/fuzzscript.h"
#include "base/memory.h"

using zv::STRING;

namespace {

// The number of variables the script works on; operand and destination indexes are taken modulo
// this.
constexpr int kSlots = 4;

struct Script : zv::FuzzScript {
  // The low three bits choose the value: 0 and 1 give INT32_MIN and INT32_MAX, 2 gives a negative
  // from the next byte (0 down to -255), and anything else gives b >> 3, from 0 to 31. For
  // example, 0x1B gives 3.
  int32_t word() {
    // Mostly small counts, sometimes the extremes.
    const uint8_t b = byte();
    switch (b & 7) {
      case 0: return INT32_MIN;
      case 1: return INT32_MAX;
      case 2: return -int32_t(byte());
      default: return int32_t(b >> 3);
    }
  }
};

// Only the two range reports of stringWritableByte, sites 199 and 209 of "string", are expected.
// Any other report, such as a lock of a freed record, ends the run.
void onlyRangeReports(int, int, const char* file, int line) {
  if (std::strcmp(file, "string") != 0 || (line != 199 && line != 209)) std::abort();
}

// Each record must match its model. It is null exactly when the model is empty. Its count equals
// the number of slots holding it, since the script holds no other references. Its capacity is
// length + 2, its length byte is capped at 255, and its text and trailing NUL match.
void check(STRING (&v)[kSlots], const std::string (&m)[kSlots]) {
  for (int i = 0; i < kSlots; i++) {
    STRING s = v[i];
    if (m[i].empty() != (s == nullptr)) std::abort();
    if (!s) continue;
    int holders = 0;
    for (int j = 0; j < kSlots; j++) holders += v[j] == s;
    if (s->refCount != holders || s->length != int32_t(m[i].size()) || s->capacity != s->length + 2 ||
        s->buffer[0] != (s->length < 256 ? s->length : 255) || s->buffer[s->length + 1] != 0 ||
        std::memcmp(s->buffer + 1, m[i].data(), m[i].size()) != 0)
      std::abort();
  }
}

// The model's substring with the same clamping rules.
std::string middle(const std::string& a, int64_t k, int64_t n) {
  // For example, k = -2, n = 5 keeps the first 3 bytes, as stringMiddle does.
  if (k < 0) {
    n += k;
    k = 0;
  }
  if (k >= int64_t(a.size()) || n <= 0) return "";
  return a.substr(size_t(k), size_t(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::setAssertionHook(onlyRangeReports);
  // Baseline for the leak check after the last step.
  const int32_t inUse = zv::smallBytesInUse();
  STRING v[kSlots] = {};
  std::string m[kSlots];
  Script sc{{data, size}};
  while (sc.n) {
    const uint8_t op = sc.byte();
    // a and b are operands; the destination d comes from the op byte's high nibble.
    const int a = sc.byte() % kSlots, b = sc.byte() % kSlots, d = (op >> 4) % kSlots;
    STRING r = nullptr;
    std::string mr;
    bool result = true;
    // Doubling a string in each step would outgrow memory, not test anything.
    const bool tooLong = m[a].size() + m[b].size() > 4096;
    // There are 14 cases; 7 and 13 fall to the default, the OSType check.
    switch (op % 14) {
      case 0: {
        // Up to 39 bytes, or 280 more when the next byte is 0xFF, so that lengths past 255
        // exercise the capped length byte.
        const int32_t n = sc.byte() % 40 + (sc.byte() == 0xFF ? 280 : 0);
        std::string t;
        for (int32_t i = 0; i < n; i++) t += char(sc.byte());
        r = zv::stringMake(t.data(), n);
        mr = t;
        break;
      }
      case 1:
        if (tooLong) {
          result = false;
          break;
        }
        r = RuntimeAddString(v[a], v[b]);
        mr = m[a] + m[b];
        break;
      case 2: {
        const int32_t n = sc.word();
        r = zv::stringLeft(v[a], n);
        // substr clamps a count past the end, as stringLeft does.
        mr = n <= 0 ? "" : m[a].substr(0, size_t(n));
        break;
      }
      case 3: {
        const int32_t n = sc.word();
        r = zv::stringRight(v[a], n);
        mr = n <= 0 ? "" : n >= int32_t(m[a].size()) ? m[a] : m[a].substr(m[a].size() - size_t(n));
        break;
      }
      case 4: {
        const int32_t k = sc.word();
        r = zv::stringFrom(v[a], k);
        // stringFrom is modelled as a middle from max(k, 0) to the end.
        mr = middle(m[a], k < 0 ? 0 : k, INT32_MAX);
        break;
      }
      case 5: {
        const int32_t k = sc.word(), n = sc.word();
        r = zv::stringMiddle(v[a], k, n);
        mr = middle(m[a], k, n);
        break;
      }
      case 6: {
        const uint8_t c = sc.byte();
        r = zv::stringAppendByte(v[a], c);
        mr = m[a] + char(c);
        break;
      }
      case 8: {
        const int32_t i = sc.word();
        const uint8_t c = sc.byte();
        *zv::stringWritableByte(v[a], i) = c;
        // Out-of-range writes go to the scratch byte, so the model changes only for an index
        // inside the text.
        if (i >= 0 && i < int32_t(m[a].size())) m[a][size_t(i)] = char(c);
        result = false;
        break;
      }
      case 9: zv::stringAssign(v[a], v[b]); m[a] = m[b]; result = false; break;
      case 10:
        if (!tooLong) {
          zv::stringAppend(v[a], v[b]);
          m[a] += m[b];
        }
        result = false;
        break;
      case 11: {
        const int32_t o = RuntimeStringCompare(v[a], v[b]);
        // Comparison must be antisymmetric, and equal texts must compare 0.
        if (o != -RuntimeStringCompare(v[b], v[a]) || (m[a] == m[b] && o != 0)) std::abort();
        result = false;
        break;
      }
      case 12: {
        // The model compares through c_str, which stops at the first NUL like the C view.
        const int c = std::strcmp(m[a].c_str(), m[b].c_str());
        if (zv::stringCompareText(v[a], zv::stringCView(v[b])) != (c < 0 ? -1 : c > 0)) std::abort();
        result = false;
        break;
      }
      default: {
        const uint32_t code = StringToOSType(v[a]);
        // Only the null case has a fixed code to check.
        if (!v[a] && code != 0x3F3F3F3Fu) std::abort();
        result = false;
        break;
      }
    }
    if (result) {
      // The destination's old reference is dropped before it takes the result, which already
      // carries one reference.
      zv::stringUnlock(v[d]);
      v[d] = r;
      m[d] = mr;
    }
    check(v, m);
  }
  // Once every variable is unlocked, bytes in use must be back at the baseline; a leaked record or
  // one freed twice shows up here.
  for (STRING& s : v) zv::stringUnlock(s);
  if (zv::smallBytesInUse() != inUse) std::abort();
  return 0;
}
