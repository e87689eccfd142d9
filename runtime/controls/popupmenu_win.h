// The Win32 side of PopupMenu: the pane over a drop-down-list combo box,
// which keeps the rows (text in the control, tag in the item data) and
// reports the user's choice as a selection change.
#pragma once
#include <windows.h>

#include "controls/controlfont.h"
#include "controls/popupmenu.h"
#include "ui/controlpane.h"

namespace zv {

class PopupPane : public ControlPane, public PopupRows, public FontHolder {
 public:
  PopupPane(PopupMenuObject* popup, SubPane* parent);

  HWND control() const { return static_cast<HWND>(native); }

  void command(int32_t notification) override;
  bool canTakeFocus() override { return true; }
  void setBounds(const Rect16& r, bool redraw) override;
  void close() override;

  int32_t count() override;
  std::string text(int32_t row) override;
  Object* tag(int32_t row) override;
  void setTag(int32_t row, Object* tag) override;
  int32_t insert(int32_t row, std::string_view text, Object* tag) override;
  void remove(int32_t row) override;
  void clear() override;
  int32_t selection() override;
  void select(int32_t row) override;

 private:
  ~PopupPane() override = default;

  PopupMenuObject* popup_;  // null once the pane is closed
};

// Makes the pane and combo box of a popup whose properties are set, inside
// parent at the popup's bounds, and gives it its rows.  The popup's pane
// holds the reference returned.
PopupPane* openPopupMenu(PopupMenuObject* popup, SubPane* parent);

}  // namespace zv
