// The window's own pane: the top of a pane tree, with what only a window
// has (kind, back colour, activation, named attributes) and the keyboard
// step that turns a key press into a shortcut, a key event, Tab navigation
// or a default or cancel button's press.
//
// All window panes are linked in one list, newest first.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/pane.h"

namespace zv {

class WindowPane : public SubPane {
 public:
  WindowPane(Rect16 contentBounds, int32_t kind);

  // Stores the colour (0x00RRGGBB) as a colour reference and repaints,
  // only when it or the flag changes.
  void setBackColor(uint32_t color);
  void clearBackColor();
  bool hasBackColor() const { return backColorSet_; }
  uint32_t backColorRef() const { return backColorRef_; }

  void activate() override;
  void deactivate() override;
  bool keyDown(int32_t key, int32_t, uint16_t modifiers) override;
  void close() override;

  void addNamedAttribute(const std::string& name, int32_t value);
  // The value of the name (case ignored), or `otherwise`.
  int32_t findNamedAttribute(const std::string& name, int32_t otherwise = 0) const;

  // The panes that Tab moves among: the children that can take the focus.
  void tabToNext(bool backwards);

  int32_t kind;
  bool active = false;
  Rect16 normalBounds;
  SubPane* rememberedFocus = nullptr;
  void* menuBar = nullptr;
  WindowPane* nextWindow = nullptr;

 protected:
  ~WindowPane() override;

 private:
  bool backColorSet_ = false;
  uint32_t backColorRef_ = 0;
  std::vector<std::pair<std::string, int32_t>> attributes_;
};

WindowPane* firstWindowPane();
// The window pane whose native window is `native`, or null.
WindowPane* findWindowPane(void* native);

// The language colour with its red and blue bytes swapped.
inline uint32_t colorRef(uint32_t color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// How a shortcut's target is reached: menus and native controls belong to
// the layers above, which fill these in.
struct ShortcutActions {
  void (*runMenuCommand)(uint32_t command) = nullptr;
  SubPane* (*paneOfNative)(void* native) = nullptr;  // a control's pane by its handle
  bool (*selectTab)(SubPane* tabs, int32_t index) = nullptr;  // false: already the current tab
};
ShortcutActions& shortcutActions();

// The keyboard step for a key pressed in window w: shortcut, focus pane,
// window, then Tab, Enter and Esc.  True when the key is handled and must
// not be dispatched.  inRichEdit: the key's window is a rich-edit control,
// whose own Tab may be wanted.
bool keyboardStep(WindowPane* w, uint32_t virtualKey, uint16_t modifiers, bool inRichEdit);

}  // namespace zv
