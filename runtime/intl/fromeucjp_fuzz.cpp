// EUC-JP -> Shift_JIS on any bytes: bounded output, and clean text comes
// back unchanged from a trip through Shift_JIS.
#include <cstdlib>

#include "intl/japanese.h"
#include "intl/wellformed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::intl;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string sjis, back;
  eucJpToShiftJis(in, sjis);
  if (sjis.size() > in.size()) std::abort();
  if (isCleanEucJp(in)) {
    shiftJisToEucJp(sjis, back);
    if (back != in) std::abort();
  }
  return 0;
}
