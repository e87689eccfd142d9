#include "text/localecompare.h"

namespace zv {

bool compareLocaleText(const char* a, int32_t na, const char* b, int32_t nb, int32_t* order) {
  *order = compareCaseless(reinterpret_cast<const uint8_t*>(a), na,
                           reinterpret_cast<const uint8_t*>(b), nb);
  return true;
}

}  // namespace zv
