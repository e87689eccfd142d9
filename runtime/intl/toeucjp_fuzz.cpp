// Shift_JIS -> EUC-JP on any bytes: bounded output, and clean text comes
// back unchanged.
#include <cstdlib>

#include "intl/japanese.h"
#include "intl/wellformed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::intl;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string euc, back;
  shiftJisToEucJp(in, euc);
  if (euc.size() > 2 * in.size()) std::abort();
  if (isCleanShiftJis(in)) {
    if (!isCleanEucJp(euc)) std::abort();
    eucJpToShiftJis(euc, back);
    if (back != in) std::abort();
  }
  return 0;
}
