// Feeds arbitrary text to the window and menu-bar form parsers and bytes
// to the menu-bar reader.  What a parser accepts must print to a text that
// parses to the same bytes, and what the reader accepts must write back to
// the bytes it was given.
#include <cstdlib>
#include <string>

#include "forms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv::sdk;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  zv::WindowDescriptor d, d2;
  if (parseWindowForm(text, d, error)) {
    if (!parseWindowForm(printWindowForm(d), d2, error) || zv::windowStream(d) != zv::windowStream(d2)) std::abort();
  }
  MenuBar bar, bar2;
  if (parseMenuBarForm(text, bar, error)) {
    if (!parseMenuBarForm(printMenuBarForm(bar), bar2, error) || menuBarStream(bar) != menuBarStream(bar2)) std::abort();
  }
  if (readMenuBarStream(data, uint32_t(size), bar)) {
    const std::vector<uint8_t> again = menuBarStream(bar);
    // The writer uses the fewest bytes for each count: never more.
    if (again.size() > size || !readMenuBarStream(again.data(), uint32_t(again.size()), bar2) ||
        menuBarStream(bar2) != again)
      std::abort();
  }
  return 0;
}
