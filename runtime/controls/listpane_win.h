// The Win32 side of Listbox: a "ZV_Pane" window that the runtime paints
// itself.  Only the rows in view are drawn, so painting costs the same for
// a hundred rows as for a million.  The pane draws its own vertical scroll
// bar (the 15 pixels the column-width rule leaves for it), edits type-3
// cells in place with an EDIT control, and takes presses, double clicks,
// keys and the focus.
#pragma once
#include <windows.h>

#include "controls/controlfont.h"
#include "controls/listbox.h"

namespace zv {

class ListPaneWin : public ListPane, public FontHolder {
 public:
  ListPaneWin(SubPane* parent, ListboxObject* list);

  void redrawRow(int32_t row) override;
  void redrawAll() override;
  void layoutChanged() override;
  void scrollToRow(int32_t row) override;
  void finishEdit() override;
  void close() override;

  bool mouseDown(int32_t x, int32_t y, uint16_t modifiers) override;
  void mouseDrag(int32_t x, int32_t y) override;
  void mouseUp(int32_t x, int32_t y) override;
  bool keyDown(int32_t key, int32_t, uint16_t modifiers) override;
  bool canTakeFocus() override { return true; }
  void takeFocus() override;
  void loseFocus() override;
  void enableMenus() override;

  // Draws the visible part of the list into dc (the pane's own client
  // coordinates).
  void paint(HDC dc);

  int32_t rowHeight() const { return rowHeight_; }
  int32_t headingHeight() const;
  int32_t visibleRows() const;

 private:
  ~ListPaneWin() override;
  void measure();
  RECT rowRect(int32_t row) const;
  void beginEdit(int32_t row, int32_t column);
  // (x, y) in pane coordinates: the row, or -1.
  int32_t rowAt(int32_t y) const;
  int32_t columnAt(int32_t x, int32_t& left, int32_t& width) const;
  void scrollTo(int32_t top);
  void dragRow(int32_t row);
  bool inScrollBar(int32_t x) const;

  void* measured_ = nullptr;  // the font the row height was taken from
  int32_t rowHeight_ = 16;
  HWND editor_ = nullptr;
  int32_t editRow_ = -1, editColumn_ = -1;
  int32_t anchor_ = -1;          // the row a shift-click extends from
  bool draggingThumb_ = false;
  int32_t dragRow_ = -1;  // the row pressed in a list with EnableDrag
  int32_t dragFromX_ = 0, dragFromY_ = 0;
  int32_t thumbGrab_ = 0;
  DWORD lastClickTime_ = 0;
  int32_t lastClickRow_ = -1;
};

// The Listbox class's "CreatePane": the pane with its window, in the
// list's window, at the list's bounds.
void openListPane(Object* list);
// Draws a row's picture scaled into the box.
void drawRowPicture(HDC dc, Object* picture, int32_t x, int32_t y, int32_t width, int32_t height);
// The window layer's paint hook for list panes: false for other panes.
bool paintListPane(SubPane* pane);

}  // namespace zv
