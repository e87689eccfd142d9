/*
 * Decides which standard edit items a field enables from its selection, read-only, password and
 * clipboard state, maps item names to commands, and rechecks a command under those same rules.
 */
#include "controls/editmenu.h"

#include "text/namefold.h"

namespace zv {

EditMenuEnabling editMenuEnabling(const EditMenuState& s) {
  EditMenuEnabling e;
  // Without a selection only Paste can be on; a password field never enables Cut or Copy.
  if (s.hasSelection) {
    e.cut = !s.readOnly && !s.password;
    e.clear = !s.readOnly;
    e.copy = !s.password;
  }
  e.paste = !s.readOnly && s.clipboardHasText;
  return e;
}

EditCommand editCommandOfItem(std::string_view name) {
  // Matched ignoring case.
  if (sameName(name, "EditCut")) return EditCommand::kCut;
  if (sameName(name, "EditCopy")) return EditCommand::kCopy;
  if (sameName(name, "EditClear")) return EditCommand::kClear;
  if (sameName(name, "EditPaste")) return EditCommand::kPaste;
  return EditCommand::kNone;
}

bool editCommandAllowed(EditCommand command, const EditMenuState& s) {
  const EditMenuEnabling e = editMenuEnabling(s);
  switch (command) {
    case EditCommand::kCut: return e.cut;
    case EditCommand::kCopy: return e.copy;
    case EditCommand::kClear: return e.clear;
    case EditCommand::kPaste: return e.paste;
    case EditCommand::kNone: return false;
  }
  return false;
}

}  // namespace zv
