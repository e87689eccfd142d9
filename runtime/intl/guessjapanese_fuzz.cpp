// The guesser on any bytes: a verdict in range, and the base agrees with it.
#include <cstdlib>

#include "intl/guess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::intl;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const int v = int(guessJapanese(in));
  if (v < 1 || v > 7) std::abort();
  const auto base = guessJapaneseBase(in);
  if (base.has_value() != (v <= 5)) std::abort();
  return 0;
}
