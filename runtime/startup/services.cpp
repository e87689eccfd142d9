/*
 * Looks up the runtime entry table's slot for a service name. The constructor indexes every slot
 * name in a hash map under its ASCII upper-case form. find uses the map for names of printable
 * ASCII without hyphens or apostrophes, and otherwise scans the slots in order with the caller's
 * comparison, returning -1 when there is none. The two report helpers raise a failed assertion
 * naming the service.
 */
#include "startup/services.h"

#include <string>

#include "base/assertion.h"

namespace zv {

static std::string foldAscii(const std::string& s) {
  std::string f = s;
  for (char& c : f)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return f;
}

static bool plainAscii(const std::string& s) {
  for (unsigned char c : s)
    // The system comparison ignores hyphens and apostrophes; let it decide.
    if (c < 0x21 || c > 0x7E || c == '-' || c == '\'') return false;
  return true;
}

ServiceIndex::ServiceIndex(Compare systemCompare) : compare_(systemCompare) {
  slots_.reserve(kServiceSlotCount * 2);
  // emplace keeps an existing key, so when two names fold alike the lower slot stays, as the
  // ordered scan in find would return.
  for (int i = 0; i < kServiceSlotCount; ++i) slots_.emplace(foldAscii(kServiceSlots[i].name), i);
}

int ServiceIndex::find(const std::string& name) const {
  if (plainAscii(name)) {
    auto it = slots_.find(foldAscii(name));
    return it == slots_.end() ? -1 : it->second;
  }
  if (!compare_) return -1;
  for (int i = 0; i < kServiceSlotCount; ++i)
    if (compare_(name.c_str(), kServiceSlots[i].name) == 0) return i;
  return -1;
}

// These reports name the service in the module's place, with no line.
void unbuiltService(const char* name) {
  const std::string what = std::string(name) + " (not built yet)";
  failedAssertion(internalCheck(what.c_str(), 0));
}

void missingService(const char* name) {
  const std::string what = std::string(name) + " (no such service)";
  failedAssertion(internalCheck(what.c_str(), 0));
}

}  // namespace zv
