// ISO-2022-JP -> Shift_JIS on any bytes: bounded output, and when the
// result is clean Shift_JIS, writing it as ISO-2022-JP and reading it back
// gives it again.
#include <cstdlib>

#include "intl/japanese.h"
#include "intl/wellformed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::intl;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string sjis, iso, back;
  iso2022JpToShiftJis(in, sjis);
  if (sjis.size() > in.size()) std::abort();
  if (isCleanShiftJis(sjis)) {
    shiftJisToIso2022Jp(sjis, iso);
    iso2022JpToShiftJis(iso, back);
    if (back != sjis) std::abort();
  }
  return 0;
}
