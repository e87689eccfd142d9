// The Win32 side of EditField: the pane over a rich-edit control
// ("RichEdit" of RICHED32.DLL), subclassed so that typed characters reach
// KeyDown and a password field's shadow first.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "controls/editfield.h"
#include "controls/editmenu.h"
#include "ui/controlpane.h"

namespace zv {

class EditPane : public ControlPane {
 public:
  EditPane(EditFieldObject* field, SubPane* parent, Rect16 rect);

  HWND control() const { return static_cast<HWND>(native); }

  void command(int32_t notification) override;
  void notify(void* header) override;
  bool controlMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool keyDown(int32_t key, int32_t, uint16_t modifiers) override;
  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  bool canTakeFocus() override { return true; }
  bool acceptsTab() override { return field_ && field_->acceptTabs; }
  bool wantsReturnKey() override { return field_ && field_->multiLine; }
  void close() override;
  void enableMenus() override;
  bool menuCommand(Object* item) override;

  // The text as the language sees it: a password field's shadow.
  std::string text();
  void setText(std::string_view text);
  void replaceSelection(std::string_view text);
  void setPassword(bool on);
  void applyFont();
  void applyColors();

  // Raised not re-entrantly: a change made by the handler is not reported
  // to it again.
  void raiseTextChange();
  void raiseSelChange();

  EditFieldObject* field() const { return field_; }
  bool password = false;
  std::string shadow;

 private:
  ~EditPane() override;
  bool raiseKeyDown(char ch);

  EditFieldObject* field_;
  void* font_ = nullptr;
  HBRUSH background_ = nullptr;
  bool inTextChange_ = false, inSelChange_ = false;
};

// Makes the pane and rich-edit control of a field whose properties are
// set, inside parent at the field's bounds.  The field's pane holds the
// reference returned.
EditPane* openEditField(EditFieldObject* field, SubPane* parent);

// The focus pane's side of the standard edit menu: false when it is no
// edit field.  Enabling raises the field's own EnableMenuItems after the
// standard rules; a command runs only where its rule enables it (the
// menus try the class's own menu handlers first).
bool editFieldMenuEnabling(SubPane* focus, EditMenuEnabling& enabling);
bool editFieldMenuCommand(SubPane* focus, EditCommand command);

}  // namespace zv
