/*
 * Builds shortcut texts from virtual keys and from menu CommandKey strings in one form, modifiers
 * as "Ctrl+", "Shft+", "Alt+" in that order then the key name, so both can be compared. keyName
 * gives the key part, shortcutText adds the pressed modifiers, and commandKeyText parses
 * dash-separated fields. ShortcutTable keeps one entry per target and kind word, and find searches
 * newest first with a case-ignoring comparison.
 */
#include "ui/shortcuts.h"

#include "text/namefold.h"

namespace zv {

namespace {

// Virtual keys 32 to 47.
const char* const kNavigationNames[] = {"Space", "PgUp", "PgDn",  "End",   "Home",    "Left", "Up",  "Right",
                                        "Down",  "Select", "Print", "Execute", "Snapshot", "Ins", "Del", "Help"};

constexpr uint32_t kVkBack = 8, kVkTab = 9, kVkClear = 12, kVkReturn = 13, kVkEscape = 27, kVkSpace = 32,
                   kVkHelp = 47, kVkF1 = 112, kVkF24 = 135;

}  // namespace

std::string keyName(uint32_t vk) {
  switch (vk) {
    case kVkBack: return "Bsp";
    case kVkTab: return "Tab";
    case kVkClear: return "Clr";
    case kVkReturn: return "Enter";
    case kVkEscape: return "Esc";
    default: break;
  }
  // Table index is vk - 32, e.g. 33 gives "PgUp".
  if (vk >= kVkSpace && vk <= kVkHelp) return kNavigationNames[vk - kVkSpace];
  // 112 gives "F1" and 135 gives "F24".
  if (vk >= kVkF1 && vk <= kVkF24) return "F" + std::to_string(vk - kVkF1 + 1);
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  return {};
}

// The codes the header lists as modifier and lock keys.
bool isModifierKey(uint32_t vk) { return (vk >= 16 && vk <= 20) || (vk >= 91 && vk <= 93) || vk == 144 || vk == 145; }

std::string shortcutText(uint32_t vk, uint16_t modifiers) {
  if (isModifierKey(vk)) return {};
  std::string name = keyName(vk);
  if (name.empty()) return {};
  std::string text;
  // The fixed order matches commandKeyText, so a pressed key and a CommandKey spell the same text.
  if (modifiers & kModControl) text += "Ctrl+";
  if (modifiers & kModShift) text += "Shft+";
  if (modifiers & kModAlt) text += "Alt+";
  return text + name;
}

std::string commandKeyText(const std::string& commandKey) {
  if (commandKey.empty()) return {};
  bool control = false, shift = false, alt = false;
  size_t start = 0;
  // Each field ending in a dash is a modifier name; unknown names, such as Option, set nothing.
  for (size_t dash; (dash = commandKey.find('-', start)) != std::string::npos; start = dash + 1) {
    const std::string modifier = commandKey.substr(start, dash - start);
    if (sameName(modifier, "Shift")) shift = true;
    else if (sameName(modifier, "Control")) control = true;
    else if (sameName(modifier, "Alt")) alt = true;
  }
  // The key is what follows the last dash: "Shift--" gives an empty key, taken as "-", so the text
  // is "Ctrl+Shft+-".
  std::string key = commandKey.substr(start);
  if (key.empty()) key = "-";
  // A one-character key takes Control: "Q" gives "Ctrl+Q", while "Alt-F4" stays "Alt+F4".
  if (key.size() == 1) control = true;
  std::string text;
  if (control) text += "Ctrl+";
  if (shift) text += "Shft+";
  if (alt) text += "Alt+";
  return text + key;
}

void ShortcutTable::add(uintptr_t target, uint32_t kindWord, std::string text) {
  // Removing first keeps at most one entry per target and kind word, and puts the new one at the
  // back, where find looks first.
  remove(target, kindWord);
  entries_.push_back({target, kindWord, std::move(text)});
}

void ShortcutTable::remove(uintptr_t target, uint32_t kindWord) {
  std::erase_if(entries_, [&](const Shortcut& s) { return s.target == target && s.kindWord == kindWord; });
}

const Shortcut* ShortcutTable::find(const std::string& text) const {
  // An empty text never matches, even an entry whose text is empty.
  if (text.empty()) return nullptr;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (sameName(it->text, text)) return &*it;
  return nullptr;
}

// One table for the whole program, made on first use.
ShortcutTable& shortcuts() {
  static ShortcutTable table;
  return table;
}

}  // namespace zv
