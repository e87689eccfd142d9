#include "controls/editpassword.h"

#include <algorithm>

namespace zv {

std::string maskedText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (uint8_t(c) >= 32) c = kMaskCharacter;
  return shown;
}

// Positions come from the control, which may disagree with a shadow that
// was changed behind it: they are kept inside the shadow.
void replaceInShadow(std::string& shadow, int32_t start, int32_t length, std::string_view text) {
  const size_t s = size_t(std::clamp<int32_t>(start, 0, int32_t(shadow.size())));
  const size_t n = std::min(size_t(std::max(length, 0)), shadow.size() - s);
  shadow.replace(s, n, text);
}

void typeIntoShadow(std::string& shadow, int32_t start, int32_t length, uint8_t ch) {
  start = std::clamp<int32_t>(start, 0, int32_t(shadow.size()));
  if (ch == kBackspaceKey || ch == kDeleteCharacter) {
    if (length > 0) replaceInShadow(shadow, start, length, {});
    else if (ch == kBackspaceKey && start > 0) replaceInShadow(shadow, start - 1, 1, {});
    return;
  }
  const char c = char(ch);
  replaceInShadow(shadow, start, length, std::string_view(&c, 1));
}

}  // namespace zv
