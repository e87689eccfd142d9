/*
 * Keeps a copy of the image's message table and returns message i with a reference added, or null
 * past its end.
 */
#include "objects/messages.h"

#include <cstddef>
#include <vector>

namespace zv {

namespace {
std::vector<STRING> table;
}

void setMessages(const STRING* messages, int32_t count) { table.assign(messages, messages + count); }

STRING messageByIndex(int32_t index) {
  if (index < 0 || std::size_t(index) >= table.size()) return nullptr;
  STRING m = table[std::size_t(index)];
  stringLock(m);
  return m;
}

}  // namespace zv
