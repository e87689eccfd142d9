// The Win32 side of the button family: the inner pane over a native
// "BUTTON" control, and the "CreatePane" routines that window construction
// calls for PushButton, CheckBox, RadioButton and GroupBox.
#pragma once
#include <windows.h>

#include "controls/buttons.h"
#include "controls/controlfont.h"
#include "ui/controlpane.h"

namespace zv {

class ButtonPane : public ControlPane, public FontHolder, public ButtonFace {
 public:
  ButtonPane(ButtonOuterPane* outer, ButtonKind kind);

  HWND button() const { return static_cast<HWND>(native); }

  void command(int32_t notification) override;
  bool controlMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  bool canTakeFocus() override;
  bool wantsReturnKey() override { return kind == ButtonKind::kPush; }
  SubPane* defaultButton() override;
  SubPane* cancelButton() override;
  // A press from Enter, Esc, a mnemonic or code: a click, when enabled.
  void press() override;
  void close() override;

  void showCheck(bool on) override;
  bool shownCheck() override;
  void showDefaultRing(bool on) override;
  bool showsDefaultRing() override;

  ButtonOuterPane* const outer;
  const ButtonKind kind;

 private:
  ~ButtonPane() override = default;
  ControlObject* control() const { return outer ? outer->control : nullptr; }
  void clicked();
};

void createPushButtonPane(Object* control);
void createCheckBoxPane(Object* control);
void createRadioButtonPane(Object* control);
void createGroupBoxPane(Object* control);

}  // namespace zv
