// Mnemonics: the letter of a caption that Alt presses.
//
// In a caption "&" marks the next character as the mnemonic and "&&" is a
// literal ampersand; when several characters are marked, the last one
// wins.  The mnemonic is registered in the shortcut table as a control
// shortcut whose target is the native control, so that Alt and the letter
// press the control through the window's keyboard step.
#pragma once
#include <string>
#include <string_view>

namespace zv {

// The shortcut text ("Alt+S") of the caption's mnemonic, upper-cased
// through the name fold table; empty when the caption marks none.
std::string captionMnemonic(std::string_view caption);

// Registers the caption's mnemonic for native, replacing its previous one;
// a caption without a mnemonic removes the previous one.  A null native is
// ignored.
void setMnemonic(void* native, std::string_view caption);
// Takes native's mnemonic out of the table (its control is closing).
void clearMnemonic(void* native);

}  // namespace zv
