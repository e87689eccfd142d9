// The standard edit menu items as an edit field offers them.  The menus
// ask the focus field what it enables and hand it the item chosen.
#pragma once
#include <cstdint>
#include <string_view>

namespace zv {

enum class EditCommand { kNone, kCut, kCopy, kClear, kPaste };

struct EditMenuState {
  bool hasSelection = false, readOnly = false, password = false, clipboardHasText = false;
};

struct EditMenuEnabling {
  bool cut = false, copy = false, clear = false, paste = false;
};

EditMenuEnabling editMenuEnabling(const EditMenuState& s);
// The command of a standard item name ("EditCut" ...), kNone for others.
EditCommand editCommandOfItem(std::string_view itemName);
// Whether the command may run now: only under the rule that enables it.
bool editCommandAllowed(EditCommand command, const EditMenuState& s);

}  // namespace zv
