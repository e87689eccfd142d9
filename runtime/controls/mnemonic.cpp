/*
 * Finds a caption's mnemonic and registers it as an Alt shortcut of kind kShortcutControl, keyed
 * by the native control's address.
 */
#include "controls/mnemonic.h"

#include <cstdint>

#include "text/namefold.h"
#include "ui/shortcuts.h"

namespace zv {

namespace {

constexpr char kMarker = '&';
constexpr char kAltPrefix[] = "Alt+";

}  // namespace

std::string captionMnemonic(std::string_view caption) {
  char mnemonic = 0;
  // The loop stops one short of the end, so a trailing "&" marks nothing, and each marker skips
  // over the character it marks.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != kMarker) continue;
    ++i;  // the marked character, or the second "&" of a literal one
    if (caption[i] != kMarker) mnemonic = char(kNameFold[uint8_t(caption[i])]);
  }
  if (!mnemonic) return {};
  return kAltPrefix + std::string(1, mnemonic);
}

void setMnemonic(void* native, std::string_view caption) {
  if (!native) return;
  const std::string text = captionMnemonic(caption);
  if (text.empty())
    clearMnemonic(native);
  else
    shortcuts().add(reinterpret_cast<uintptr_t>(native), kShortcutControl, text);
}

void clearMnemonic(void* native) {
  if (native) shortcuts().remove(reinterpret_cast<uintptr_t>(native), kShortcutControl);
}

}  // namespace zv
