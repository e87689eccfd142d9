// The names of the runtime entry table, in slot order, and the look-up of a
// name as the linker does it.
//
// The names come from services.txt, the one list that the runtime, the
// tools and the tests share.  Names compare without regard to the case of
// ASCII letters; a name with other bytes goes through the caller's own
// comparison (the system's, in the runtime), so both give the first slot
// that the system comparison would match.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zv {

struct ServiceSlot {
  const char* name;
  const char* routine;  // the service whose routine this slot uses
};

constexpr int kServiceSlotCount = 1007;  // used slots
constexpr int kEntrySlots = 1134;        // with the empty ones
extern const ServiceSlot kServiceSlots[kServiceSlotCount];

// Slot of a name, or -1.
class ServiceIndex {
 public:
  using Compare = int (*)(const char*, const char*);  // 0 when equal
  explicit ServiceIndex(Compare systemCompare = nullptr);
  int find(const std::string& name) const;

 private:
  std::unordered_map<std::string, int> slots_;
  Compare compare_;
};

// Reports a call of an entry-table service that is not built yet.
void unbuiltService(const char* name);
// Reports a call of a name that no slot carries.
void missingService(const char* name);

}  // namespace zv
