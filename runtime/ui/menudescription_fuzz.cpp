// Feeds arbitrary bytes to the menu-bar description reader.  Whatever it
// accepts must read back the same when written again.
#include <cstdlib>

#include "ui/menudescription.h"

namespace {

// Compares every field and recurses into items, because MenuEntry has no equality operator.
bool same(const zv::MenuEntry& a, const zv::MenuEntry& b) {
  if (a.kind != b.kind || a.text != b.text || a.name != b.name || a.index != b.index ||
      a.commandKey != b.commandKey || a.balloonHelp != b.balloonHelp ||
      a.disabledBalloonHelp != b.disabledBalloonHelp || a.hasSubmenu != b.hasSubmenu ||
      a.classIndex != b.classIndex || a.items.size() != b.items.size())
    return false;
  for (size_t i = 0; i < a.items.size(); ++i)
    if (!same(a.items[i], b.items[i])) return false;
  return true;
}

}  // namespace

// Inputs the reader refuses end here. Anything it accepts must be written, read back and compare
// equal field by field, and abort signals a mismatch to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::MenuBarDescription bar;
  std::string error;
  if (!zv::readMenuBarDescription(data, uint32_t(size), bar, error)) return 0;
  const std::vector<uint8_t> again = zv::writeMenuBarDescription(bar);
  zv::MenuBarDescription back;
  if (!zv::readMenuBarDescription(again.data(), uint32_t(again.size()), back, error)) std::abort();
  if (back.menus.size() != bar.menus.size()) std::abort();
  for (size_t i = 0; i < bar.menus.size(); ++i)
    if (!same(bar.menus[i], back.menus[i])) std::abort();
  return 0;
}
