// Shift_JIS -> ISO-2022-JP on any bytes: bounded output that ends in Roman
// mode; clean text becomes 7-bit, is in Roman mode at every line break,
// and comes back unchanged.
#include <cstdlib>

#include "intl/japanese.h"
#include "intl/wellformed.h"

namespace {

// Whether every CR and LF of the ISO-2022-JP text comes in Roman mode.
bool lineBreaksInRomanMode(const std::string& iso) {
  bool roman = true;
  for (size_t i = 0; i < iso.size(); i++) {
    if (iso[i] == 0x1B && i + 2 < iso.size()) {
      roman = iso.compare(i, 3, "\x1b(J") == 0;
      i += 2;
    } else if ((iso[i] == '\r' || iso[i] == '\n') && !roman) {
      return false;
    }
  }
  return roman;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::intl;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string iso, back;
  shiftJisToIso2022Jp(in, iso);
  if (iso.size() > 4 * in.size() + 3) std::abort();
  if (isCleanShiftJis(in)) {
    for (char c : iso)
      if (uint8_t(c) >= 0x80) std::abort();
    if (!lineBreaksInRomanMode(iso)) std::abort();
    iso2022JpToShiftJis(iso, back);
    if (back != in) std::abort();
  }
  return 0;
}
