/*
 * Reads property texts: an integer is its optional leading minus plus every decimal digit in
 * order, and a boolean is a case-blind match of True.
 */
#include "ui/propertytext.h"

#include "text/namefold.h"

namespace zv {

int32_t integerFromText(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  uint32_t magnitude = 0;
  for (char ch : text)
    if (ch >= '0' && ch <= '9') magnitude = magnitude * 10 + uint32_t(ch - '0');
  return int32_t(negative ? 0u - magnitude : magnitude);
}

bool booleanFromText(std::string_view text) { return sameName(text, "True"); }

}  // namespace zv
