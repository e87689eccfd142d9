// Feeds arbitrary bytes to the count and string readers of a memory stream:
// they must stay inside the bytes, and every count they accept must be
// written back in at most as many bytes and read back to the same value.
#include <cstdlib>

#include "base/memory.h"
#include "text/datastream.h"
#include "text/memorystream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t inUse = zv::smallBytesInUse();
  {
    zv::MemoryStream in(data, int32_t(size));
    while (!in.atEnd()) {
      const int32_t before = in.position();
      int32_t value;
      if (!zv::readCount(in, &value)) break;
      const int32_t used = in.position() - before;
      uint8_t bytes[zv::kMaxCountBytes];
      const int n = zv::encodeCount(value, bytes);
      if (n > used || n < 1 || n > zv::kMaxCountBytes) std::abort();
      zv::MemoryStream back(bytes, n);
      int32_t again;
      if (!zv::readCount(back, &again) || again != value || !back.atEnd()) std::abort();
    }
    if (in.position() > in.length()) std::abort();

    zv::MemoryStream strings(data, int32_t(size));
    zv::STRING s;
    while (zv::readString(strings, &s)) {
      if (zv::stringLength(s) > strings.position()) std::abort();
      zv::stringUnlock(s);
    }
    if (strings.position() > strings.length()) std::abort();
  }
  if (zv::smallBytesInUse() != inUse) std::abort();
  return 0;
}
