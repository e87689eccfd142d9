// Keyboard shortcuts: the text a key press spells ("Ctrl+Shft+S", "PgUp")
// and the table that ties such texts to menu commands, buttons, tabs and
// panes.
//
// The table is the user-interface thread's; entries are newest first and a
// look-up ignores letter case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// Modifier word bits carried by key and mouse calls.
constexpr uint16_t kModControl = 0x1000, kModShift = 0x0200, kModAlt = 0x0800, kModCommand = 0x0100;

// The name of a virtual key in shortcut texts; empty for a key that has
// none (it can be no shortcut).  Only 0-9 and A-Z stand for themselves:
// other codes in that range (the number pad, F10 upward) have names of their
// own or none, so that they never pass for a letter.
std::string keyName(uint32_t virtualKey);

// Shift, Control, Alt, the Windows and menu keys, the lock keys: a press of
// one alone is no key to act on.
bool isModifierKey(uint32_t virtualKey);

// "Ctrl+", "Shft+", "Alt+" as the modifiers say, then the key's name; empty
// for a modifier key alone or a key with no name.
std::string shortcutText(uint32_t virtualKey, uint16_t modifiers);

// The text a menu item's CommandKey ("Q", "Shift-S", "Alt-F4") stands
// for, in the form shortcutText gives the keys that press it: "Ctrl+Q",
// "Ctrl+Shft+S", "Alt+F4".  Fields before the last "-" name modifiers
// (Shift, Control, Alt; Option adds nothing); the last is the key as
// written, "-" itself when empty; a one-character key always takes
// Control.  Empty for an empty CommandKey.
std::string commandKeyText(const std::string& commandKey);

// The kinds of targets (the low 16 bits of the kind word).
enum ShortcutKind : uint16_t { kShortcutMenu = 0, kShortcutControl = 1, kShortcutTab = 2, kShortcutPane = 3 };

struct Shortcut {
  uintptr_t target;
  uint32_t kindWord;  // kind, and for tabs the tab's index in the high half
  std::string text;
  uint16_t kind() const { return uint16_t(kindWord & 0xFFFF); }
};

class ShortcutTable {
 public:
  // Replaces any entry of the same target and kind word.
  void add(uintptr_t target, uint32_t kindWord, std::string text);
  void remove(uintptr_t target, uint32_t kindWord);
  // The newest entry whose text is `text` (case ignored), or null.
  const Shortcut* find(const std::string& text) const;
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  std::vector<Shortcut> entries_;  // oldest first; searched from the back
};

ShortcutTable& shortcuts();

}  // namespace zv
