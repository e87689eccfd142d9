// EditField: the text-entry control over a rich-edit control.
//
// The language object stores every property; the pane, once made, is kept
// in step by each setter.  Window construction makes the pane with
// openEditField after it has filled the object from its descriptor.
#pragma once
#include <cstddef>
#include <cstdint>

#include "binding/receivers.h"
#include "ui/windowobjects.h"

namespace zv {

struct EditFieldObject {
  ControlObject control;
  STRING text;
  STRING textFont;
  int32_t textColor;
  int32_t backColor;
  int32_t limitText;
  int32_t selStart;
  int32_t selLength;
  ReceiverList selectionReceivers;  // told of every SelChange
  int16_t textSize;
  int16_t scrollPosition;
  uint8_t border, multiLine, readOnly, password;
  uint8_t styled, acceptTabs, scrollBar, bold;
  uint8_t italic, underline, liveUpdate, useFocusRing;
};
static_assert(sizeof(void*) != 4 || sizeof(EditFieldObject) == 140, "the EditField instance size");
static_assert(sizeof(void*) != 4 || offsetof(EditFieldObject, text) == 92);

void constructEditField(Object* o, ClassRecord*);
void destroyEditField(Object* o, ClassRecord*);

// The texts of the warning shown for the styles this system has no font for.
constexpr char kOutlineWarning[] = "Windows does not support the 'Outline' text font style.";
constexpr char kShadowWarning[] = "Windows does not support the 'Shadow' text font style.";
constexpr char kCondensedWarning[] = "Windows does not support the 'Condensed' text font style.";
constexpr char kExtendedWarning[] = "Windows does not support the 'Extended' text font style.";

}  // namespace zv
