// A password field's shadow: the real text, kept beside a control that
// shows one mask character for every printable character.  The control
// keeps the selection; the shadow follows each edit made there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

constexpr char kMaskCharacter = '*';
constexpr uint8_t kBackspaceKey = 8, kDeleteCharacter = 127;

// What the control shows for text: control characters stay as they are.
std::string maskedText(std::string_view text);

// The shadow after a character typed with the selection at (start, length).
// Backspace and Delete remove the selection, or without one Backspace the
// character before start; any other character replaces the selection.
void typeIntoShadow(std::string& shadow, int32_t start, int32_t length, uint8_t ch);

// The shadow with the selection replaced by text.
void replaceInShadow(std::string& shadow, int32_t start, int32_t length, std::string_view text);

}  // namespace zv
