/*
 * Paints a list control's rows, heading band and vertical scroll bar itself with GDI, and turns
 * presses, drags and keys into selection, sorting, expansion, check toggles, in-place edits and
 * row drags on the list. The row height that measure takes from the held font drives every
 * geometry helper (rowRect, rowAt, visibleRows, the thumb math), so paint measures again whenever
 * the held font changes. The list's scrollPosition and scrollPositionX are the shared scroll
 * state; scrollTo clamps the first row and ends any edit before moving. An EDIT child covers the
 * edited cell from beginEdit until finishEdit hands its text to listCellEdited.
 */
#include "controls/listpane_win.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "clipboard/dragitem.h"
#include "controls/controlclasses.h"
#include "graphics/fonts.h"
#include "ui/dragdrop.h"
#include "ui/dragdrop_win.h"
#include "ui/runtimeview.h"
#include "ui/shortcuts.h"
#include "ui/window_win.h"

namespace zv {

namespace {

constexpr int32_t kTriangleSize = 8;
constexpr int32_t kCheckSize = 12;
constexpr COLORREF kHeadingLine = RGB(160, 160, 160);

// The list's font with a cell's own styles added.
FontDescription describe(const ListboxObject* l, uint8_t style) {
  FontDescription d;
  // An empty face falls back to the control default face, and a size of zero or less falls back to
  // the default size.
  d.face = stringLength(l->font.face) ? stringCView(l->font.face) : kControlDefaultFace;
  d.size = l->font.size > 0 ? l->font.size : kControlDefaultSize;
  // Cell styles are ORed in, so a cell can add bold, italic or underline but never clear one the
  // list itself sets.
  d.bold = l->font.bold || (style & kCellBold);
  d.italic = l->font.italic || (style & kCellItalic);
  d.underline = l->font.underline || (style & kCellUnderline);
  return d;
}

HWND hwndOf(const SubPane* p) { return static_cast<HWND>(p->native); }

// Fills a triangle in color that points down when expanded and right when collapsed; expanded at
// (x, y) its corners are (x, y+2), (x+8, y+2) and (x+4, y+7).
void drawTriangle(HDC dc, int32_t x, int32_t y, bool expanded, COLORREF color) {
  POINT pts[3];
  if (expanded) {
    pts[0] = {x, y + 2};
    pts[1] = {x + kTriangleSize, y + 2};
    pts[2] = {x + kTriangleSize / 2, y + 2 + kTriangleSize / 2 + 1};
  } else {
    pts[0] = {x + 2, y};
    pts[1] = {x + 2, y + kTriangleSize};
    pts[2] = {x + 2 + kTriangleSize / 2 + 1, y + kTriangleSize / 2};
  }
  HBRUSH b = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
  Polygon(dc, pts, 3);
  // The previous brush and pen go back into the DC before the new ones are deleted, since GDI
  // objects still selected into a DC must not be deleted.
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(b);
  DeleteObject(pen);
}

// Alignment 2 centers, 3 right-aligns, and every other value, 0 included, left-aligns.
UINT alignmentFormat(int32_t alignment) {
  switch (alignment) {
    case 2: return DT_CENTER;
    case 3: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

}  // namespace

ListPaneWin::ListPaneWin(SubPane* parent, ListboxObject* l) : ListPane(parent, l) {
  // The list's font is taken first so that measure reads the row height from it.
  showFont(nullptr, fontFields(l));
  measure();
}

ListPaneWin::~ListPaneWin() = default;

void ListPaneWin::measure() {
  // measured_ records which held font the height came from, so paint can tell when it has changed;
  // with no font, the screen DC's current font is measured.
  measured_ = heldFont();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = measured_ ? SelectObject(dc, measured_) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // A tmHeight of 16 gives rows of 20 pixels, while one of 10 gives 14, which is raised to the
  // 16-pixel floor.
  rowHeight_ = std::max<int32_t>(tm.tmHeight + 4, 16);
}

// The heading band is one row height plus 4 pixels tall, and 0 when the list has no heading.
int32_t ListPaneWin::headingHeight() const { return list && list->hasHeading ? rowHeight_ + 4 : 0; }

int32_t ListPaneWin::visibleRows() const {
  // Counts only whole rows below the heading, never fewer than 1: a 200-pixel pane with 20-pixel
  // rows and a 24-pixel heading holds (200 - 24) / 20 = 8.
  return std::max<int32_t>(1, (rect.height() - headingHeight()) / rowHeight_);
}

RECT ListPaneWin::rowRect(int32_t row) const {
  // Tops are pane-relative and measured from the first shown row, so rows above scrollPosition get
  // negative tops; the right edge stops short of the scroll bar when there is one.
  const int32_t top = headingHeight() + (row - list->scrollPosition) * rowHeight_;
  const int32_t right = rect.width() - (list->scrollBarVertical ? kScrollBarWidth : 0);
  return {0, top, right, top + rowHeight_};
}

int32_t ListPaneWin::rowAt(int32_t y) const {
  // y comes in the parent's coordinates and is made relative to the pane and the heading; a press
  // in the heading or below the last row gives -1.
  const int32_t local = y - rect.top - headingHeight();
  if (local < 0) return -1;
  const int32_t row = list->scrollPosition + local / rowHeight_;
  return row < listRowCount(list) ? row : -1;
}

int32_t ListPaneWin::columnAt(int32_t x, int32_t& left, int32_t& width) const {
  const std::vector<int32_t> widths = listColumnWidths(list);
  int32_t at = -list->scrollPositionX;
  const int32_t local = x - rect.left;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (local >= at && local < at + widths[i]) {
      left = at, width = widths[i];
      return int32_t(i);
    }
    at += widths[i];
  }
  return -1;
}

bool ListPaneWin::inScrollBar(int32_t x) const {
  return list->scrollBarVertical && x - rect.left >= rect.width() - kScrollBarWidth;
}

void ListPaneWin::redrawRow(int32_t row) {
  if (!native || !list) return;
  const int32_t first = list->scrollPosition;
  // Rows outside the view are not invalidated; the upper bound admits one row past visibleRows,
  // the partly shown row at the bottom.
  if (row < first || row > first + visibleRows()) return;
  const RECT r = rowRect(row);
  InvalidateRect(hwndOf(this), &r, FALSE);
}

void ListPaneWin::redrawAll() {
  if (native) InvalidateRect(hwndOf(this), nullptr, FALSE);
}

void ListPaneWin::layoutChanged() {
  if (!list) return;
  // Clamps the first shown row so that the last page stays full after the rows or the size change:
  // 100 rows with 8 visible allow at most 92.
  const int32_t most = std::max(0, listRowCount(list) - visibleRows());
  list->scrollPosition = std::clamp(list->scrollPosition, 0, most);
  redrawAll();
}

void ListPaneWin::scrollToRow(int32_t row) {
  if (!list || row < 0) return;
  const int32_t n = visibleRows();
  // Scrolls only when the row is off screen: above the view it becomes the top row, below it the
  // bottom one; with 8 visible rows and top 10, row 20 makes 13 the top.
  if (row < list->scrollPosition)
    scrollTo(row);
  else if (row >= list->scrollPosition + n)
    scrollTo(row - n + 1);
}

void ListPaneWin::scrollTo(int32_t top) {
  const int32_t most = std::max(0, listRowCount(list) - visibleRows());
  top = std::clamp(top, 0, most);
  if (top == list->scrollPosition) return;
  // An open editor is committed before the rows move, since its window sits at the old row's
  // place.
  finishEdit();
  list->scrollPosition = top;
  redrawAll();
}

void ListPaneWin::paint(HDC dc) {
  if (!list) return;
  // Row geometry must match the font drawn with, so a changed held font is measured again here.
  if (heldFont() != measured_) measure();
  const int32_t width = rect.width(), height = rect.height();
  const int32_t listRight = width - (list->scrollBarVertical ? kScrollBarWidth : 0);
  const std::vector<int32_t> widths = listColumnWidths(list);
  HGDIOBJ oldFont = measured_ ? SelectObject(dc, measured_) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  const RECT all{0, 0, listRight, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  const ListModel& m = *list->model;
  const int32_t count = listRowCount(list);
  const int32_t top = headingHeight();
  // A list with a source is drawn from listCellText, whose strings are unlocked after each cell; a
  // stored list reads cells, pictures, depths and checks from its model.
  const bool stored = !list->source;
  for (int32_t row = list->scrollPosition; row < count; ++row) {
    const RECT r = rowRect(row);
    // Rows are drawn from the first shown one until one starts at or below the pane's bottom edge.
    if (r.top >= height) break;
    const bool selected = m.selected(row);
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    SetTextColor(dc, ink);
    int32_t x = -list->scrollPositionX;
    for (size_t column = 0; column < widths.size(); ++column) {
      const int32_t w = widths[column];
      RECT cell{x, r.top, std::min<int32_t>(x + w, listRight), r.bottom};
      x += w;
      // Columns scrolled wholly off the left or clipped away by the scroll bar are skipped, though
      // x still advances past them.
      if (cell.right <= cell.left || cell.right <= 0) continue;
      const ListCell* c = stored ? m.findCell(row, int32_t(column)) : nullptr;
      // A cell's own type, alignment and style override the column's whenever they are nonzero.
      const int32_t type = c && c->type ? c->type : m.columnType(int32_t(column));
      int32_t indent = 4;
      if (column == 0 && stored) {
        const ListRow& rec = m.row(row);
        // textIndent makes room for depth, triangle and picture; the triangle sits 12 pixels per
        // depth level plus 6, the same place mouseDown tests.
        indent = textIndent(rec.depth, list->hierarchical, rec.first.picture != nullptr);
        if (list->hierarchical && rec.state != kPlainRow)
          drawTriangle(dc, cell.left + 12 * rec.depth + 6, r.top + (rowHeight_ - kTriangleSize) / 2,
                       rec.state == kExpandedRow, ink);
        if (rec.first.picture)
          drawRowPicture(dc, rec.first.picture, cell.left + indent - 20, r.top + 1, 16, rowHeight_ - 2);
      }
      if (type == kCellTypeCheckBox) {
        RECT box{cell.left + indent, r.top + (rowHeight_ - kCheckSize) / 2, 0, 0};
        box.right = box.left + kCheckSize;
        box.bottom = box.top + kCheckSize;
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (c && c->check ? DFCS_CHECKED : 0));
        // A check box pushes the cell's text a further 16 pixels right.
        indent += kCheckSize + 4;
      }
      // The cell under the EDIT control gets no text, so the two are not drawn over each other.
      if (editor_ && row == editRow_ && int32_t(column) == editColumn_) continue;
      STRING s = stored ? (c ? c->text : nullptr) : listCellText(list, row, int32_t(column));
      if (stringLength(s)) {
        // Styled cells acquire a font for the described style and release it right after drawing.
        void* styled = c && c->style ? acquireFont(describe(list, c->style)) : nullptr;
        HGDIOBJ before = styled ? SelectObject(dc, styled) : nullptr;
        RECT textRect{cell.left + indent, cell.top, cell.right - 2, cell.bottom};
        const int32_t alignment = c && c->alignment ? c->alignment : m.columnAlignment(int32_t(column));
        DrawTextA(dc, stringCView(s), stringLength(s), &textRect,
                  alignmentFormat(alignment) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (before) SelectObject(dc, before);
        releaseFont(styled);
      }
      if (!stored) stringUnlock(s);
    }
  }
  // The heading band carries each column's title, a down triangle on the column at headingIndex,
  // and a separator after each column.
  if (top > 0) {
    const RECT band{0, 0, listRight, top};
    FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HPEN pen = CreatePen(PS_SOLID, 1, kHeadingLine);
    HGDIOBJ op = SelectObject(dc, pen);
    int32_t x = -list->scrollPositionX;
    for (size_t column = 0; column < widths.size(); ++column) {
      RECT cell{x, 0, x + widths[column], top};
      x += widths[column];
      STRING h = m.heading(int32_t(column));
      RECT textRect{cell.left + 4, 0, cell.right - 4, top};
      DrawTextA(dc, stringCView(h), stringLength(h), &textRect,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (int32_t(column) == list->headingIndex)
        drawTriangle(dc, cell.right - kTriangleSize - 6, (top - kTriangleSize) / 2, true, GetSysColor(COLOR_BTNTEXT));
      MoveToEx(dc, cell.right - 1, 2, nullptr);
      LineTo(dc, cell.right - 1, top - 2);
    }
    MoveToEx(dc, 0, top - 1, nullptr);
    LineTo(dc, listRight, top - 1);
    SelectObject(dc, op);
    DeleteObject(pen);
  }
  if (list->scrollBarVertical) {
    const RECT track{listRight, 0, width, height};
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    const int32_t n = visibleRows();
    if (count > n) {
      const int32_t span = height - 2;
      // Thumb length is the visible share of the track, at least 12 pixels: span 200 with 10 of
      // 100 rows visible gives 20, and scrollPosition 45 of 90 puts it at 1 + 180 * 45 / 90 = 91.
      // mouseDown and mouseDrag repeat this math.
      const int32_t thumb = std::max(12, int32_t(int64_t(span) * n / count));
      const int32_t most = count - n;
      const int32_t at = 1 + int32_t(int64_t(span - thumb) * list->scrollPosition / std::max(1, most));
      RECT t{listRight + 1, at, width - 1, at + thumb};
      DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
  }
  RECT frame{0, 0, width, height};
  // The frame colour shows whether this pane holds the focus.
  FrameRect(dc, &frame, GetSysColorBrush(focusPane() == this ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
  if (oldFont) SelectObject(dc, oldFont);
}

void ListPaneWin::beginEdit(int32_t row, int32_t column) {
  // Any earlier edit is committed first, so at most one editor exists.
  finishEdit();
  int32_t left = 0, width = 0;
  const std::vector<int32_t> widths = listColumnWidths(list);
  left = -list->scrollPositionX;
  // The editor's left edge is the sum of the preceding column widths, offset by the horizontal
  // scroll.
  for (int32_t i = 0; i < column; ++i) left += widths[size_t(i)];
  width = widths[size_t(column)];
  const RECT r = rowRect(row);
  STRING s = list->model->text(row, column);
  editor_ = CreateWindowExA(0, "EDIT", stringCView(s), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, left,
                            r.top, width, r.bottom - r.top, hwndOf(this), nullptr, GetModuleHandleA(nullptr), nullptr);
  // When the EDIT control cannot be created, no edit state is recorded.
  if (!editor_) return;
  editRow_ = row, editColumn_ = column;
  if (measured_) SendMessageA(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(measured_), FALSE);
  // All text is selected and the editor takes the keyboard focus, so typing replaces the cell's
  // text.
  SendMessageA(editor_, EM_SETSEL, 0, -1);
  ::SetFocus(editor_);
}

void ListPaneWin::finishEdit() {
  if (!editor_) return;
  HWND e = editor_;
  // editor_ is cleared first, so a nested finishEdit reached while destroying the editor, moving
  // the focus or running listCellEdited returns at once.
  editor_ = nullptr;
  const int n = GetWindowTextLengthA(e);
  std::string text(size_t(n) + 1, '\0');
  GetWindowTextA(e, text.data(), n + 1);
  DestroyWindow(e);
  if (native) ::SetFocus(hwndOf(this));
  // Empty text is handed on as a null string.
  STRING s = n ? stringMake(text.data(), n) : nullptr;
  const int32_t row = editRow_, column = editColumn_;
  editRow_ = editColumn_ = -1;
  if (list) listCellEdited(list, row, column, s);
  stringUnlock(s);
}

void ListPaneWin::close() {
  // Closing destroys the editor without handing its text to the list, unlike finishEdit.
  if (editor_) DestroyWindow(editor_), editor_ = nullptr;
  dropFont();
  ListPane::close();
}

bool ListPaneWin::mouseDown(int32_t x, int32_t y, uint16_t modifiers) {
  if (!list || !enabled) return false;
  // retain pairs with the Hold's release on every return, keeping the pane alive through the calls
  // below; list is rechecked after them because it can be null by then.
  retain();
  struct Hold {
    SubPane* p;
    ~Hold() { p->release(); }
  } hold{this};
  setFocus(this);
  if (!list) return true;
  // In the track, a press above the thumb pages up, one below pages down, and one on the thumb
  // starts a drag that remembers the grab offset so the thumb does not jump.
  if (inScrollBar(x)) {
    const int32_t n = visibleRows(), count = listRowCount(list);
    if (count <= n) return true;
    const int32_t span = rect.height() - 2;
    const int32_t thumb = std::max(12, int32_t(int64_t(span) * n / count));
    const int32_t at = 1 + int32_t(int64_t(span - thumb) * list->scrollPosition / std::max(1, count - n));
    const int32_t local = y - rect.top;
    if (local < at) {
      scrollTo(list->scrollPosition - n);
    } else if (local >= at + thumb) {
      scrollTo(list->scrollPosition + n);
    } else {
      draggingThumb_ = true;
      thumbGrab_ = local - at;
      beginTracking(this);
    }
    return true;
  }
  if (y - rect.top < headingHeight()) {
    int32_t left = 0, width = 0;
    const int32_t column = columnAt(x, left, width);
    if (column >= 0) listSort(list, column);
    return true;
  }
  const int32_t row = rowAt(y);
  // Any edit is committed before the press is handled.
  finishEdit();
  if (row < 0 || !list) return true;
  int32_t left = 0, width = 0;
  const int32_t column = columnAt(x, left, width);
  const int32_t local = x - rect.left - left;
  const bool stored = !list->source;
  if (stored && column == 0 && list->hierarchical) {
    const ListRow& rec = list->model->row(row);
    const int32_t triangle = 12 * rec.depth + 6;
    // The hit zone runs from 2 pixels before the triangle to 4 past it: at depth 2 the triangle
    // starts at 30, so local x 28 to 41 toggles expansion.
    if (rec.state != kPlainRow && local >= triangle - 2 && local < triangle + kTriangleSize + 4) {
      listExpand(list, row, rec.state == kCollapsedRow);
      return true;
    }
  }
  const DWORD time = GetMessageTime();
  // DWORD subtraction stays correct across a wrap of the tick count; resetting lastClickTime_ to 0
  // after a double click keeps a third quick press from pairing with the second.
  const bool doubleClick = row == lastClickRow_ && time - lastClickTime_ <= GetDoubleClickTime();
  lastClickTime_ = doubleClick ? 0 : time;
  lastClickRow_ = row;
  if (stored && column >= 0) {
    const ListCell* c = list->model->findCell(row, column);
    const int32_t type = c && c->type ? c->type : list->model->columnType(column);
    if (type == kCellTypeCheckBox) {
      ListCell* w = list->model->cell(row, column);
      w->check = !w->check;
      redrawRow(row);
      raiseCellAction(list, row, column);
      return true;
    }
    // An editable cell starts an edit only when its row is already selected, so the first press
    // selects and a later one edits.
    if (type == kCellTypeEditable && list->model->selected(row)) {
      beginEdit(row, column);
      return true;
    }
  }
  // Control or Command toggles one row and moves the anchor; Shift selects from the anchor to the
  // row and keeps the anchor; a plain press leaves a row that is already the only selection alone.
  if (list->selectionType == kSelectMultiple && (modifiers & (kModControl | kModCommand))) {
    listSetRowSelected(list, row, !list->model->selected(row));
    anchor_ = row;
  } else if (list->selectionType == kSelectMultiple && (modifiers & kModShift) && anchor_ >= 0) {
    const int32_t a = std::min(anchor_, row), b = std::max(anchor_, row);
    listSelectOnly(list, anchor_);
    for (int32_t r = a; r <= b && list; ++r)
      if (!list->model->selected(r)) listSetRowSelected(list, r, true);
  } else if (!list->model->selected(row) || list->model->selCount() != 1) {
    listSelectOnly(list, row);
    anchor_ = row;
  }
  if (doubleClick && list) {
    if (stored && list->hierarchical && list->model->row(row).state != kPlainRow)
      listExpand(list, row, list->model->row(row).state == kCollapsedRow);
    else
      listRowChosen(list);
  } else if (list && list->enableDrag) {
    // The drag starts once the mouse has moved far enough with the button down.
    dragRow_ = row;
    dragFromX_ = x;
    dragFromY_ = y;
    beginTracking(this);
  }
  return true;
}

void ListPaneWin::dragRow(int32_t row) {
  const RECT r = rowRect(row);
  DragItemObject* drag = controlNewDragItem(&list->control, rect.left + r.left, rect.top + r.top, r.right - r.left,
                                            r.bottom - r.top);
  if (!drag) return;
  retain();
  struct Hold {
    SubPane* p;
    DragItemObject* d;
    ~Hold() {
      unlockObject(&d->header);
      p->release();
    }
  } hold{this, drag};
  if (raiseDragRow(list, &drag->header, row) && list) DragItemDrag(drag);
}

void ListPaneWin::mouseUp(int32_t, int32_t) {
  dragRow_ = -1;
  draggingThumb_ = false;
}

void ListPaneWin::mouseDrag(int32_t x, int32_t y) {
  if (list && dragRow_ >= 0) {
    // Within the system drag threshold in both directions the press stays a click; beyond it the
    // drag starts once, as dragRow_ is cleared first, and only if the row still exists.
    if (std::abs(x - dragFromX_) < GetSystemMetrics(SM_CXDRAG) && std::abs(y - dragFromY_) < GetSystemMetrics(SM_CYDRAG))
      return;
    const int32_t row = dragRow_;
    dragRow_ = -1;
    if (row < listRowCount(list)) dragRow(row);
    return;
  }
  if (!list || !draggingThumb_) return;
  const int32_t n = visibleRows(), count = listRowCount(list);
  const int32_t span = rect.height() - 2;
  // Inverts the paint thumb math: with room 180 and 90 hidden rows, a thumb offset of 90 scrolls
  // to row 45; scrollTo clamps results out of range.
  const int32_t thumb = std::max(12, int32_t(int64_t(span) * n / std::max(1, count)));
  const int32_t room = std::max(1, span - thumb);
  const int32_t at = y - rect.top - 1 - thumbGrab_;
  scrollTo(int32_t(int64_t(at) * (count - n) / room));
  // The drag also ends once GetKeyState's sign bit shows the left button up.
  if (GetKeyState(VK_LBUTTON) >= 0) draggingThumb_ = false;
}

bool ListPaneWin::keyDown(int32_t key, int32_t, uint16_t modifiers) {
  if (!list) return false;
  if (editor_) {
    // Return, Tab and Escape all end the edit through finishEdit, which keeps the typed text;
    // other keys are left unhandled.
    if (key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE) {
      finishEdit();
      return true;
    }
    return false;
  }
  const char ch = keyCharacter(uint32_t(key), (modifiers & kModShift) != 0);
  // The key's character goes to the list's handler first; a handled key, or a list gone
  // afterwards, ends the key here.
  if (ch && raiseListKeyDown(list, ch)) return true;
  if (!list) return true;
  const int32_t count = listRowCount(list);
  const int32_t at = list->model->listIndex();
  switch (key) {
    case VK_UP:
      // With nothing selected (index -1), both Up and Down select row 0.
      if (count) listSelectOnly(list, at <= 0 ? 0 : at - 1);
      return true;
    case VK_DOWN:
      if (count) listSelectOnly(list, std::min(count - 1, at + 1));
      return true;
    case VK_PRIOR:
      scrollTo(list->scrollPosition - visibleRows());
      return true;
    case VK_NEXT:
      scrollTo(list->scrollPosition + visibleRows());
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      // Left collapses and Right expands the selected row of a stored list.
      if (at >= 0 && !list->source) listExpand(list, at, key == VK_RIGHT);
      return true;
    default:
      return false;
  }
}

void ListPaneWin::takeFocus() {
  ListPane::takeFocus();
  redrawAll();
  if (list) raiseListEvent(list, events::Listbox_GotFocus);
}

void ListPaneWin::loseFocus() {
  finishEdit();
  redrawAll();
  if (list) raiseListEvent(list, events::Listbox_LostFocus);
}

void ListPaneWin::enableMenus() {
  if (list) raiseListEvent(list, events::Listbox_EnableMenuItems);
}

void openListPane(Object* o) {
  auto* l = reinterpret_cast<ListboxObject*>(o);
  // Does nothing when the list already has a pane or its window has no view; rows are added only
  // once the pane's window is open.
  if (!l || l->control.pane || !l->control.window || !l->control.window->view) return;
  auto* pane = new ListPaneWin(l->control.window->view, l);
  l->control.pane = pane;
  openPaneWindow(pane);
  addInitialRows(l);
}

bool paintListPane(SubPane* pane) {
  auto* p = dynamic_cast<ListPaneWin*>(pane);
  if (!p) return false;
  // Returns true for every list pane, even one not drawn, so the caller treats the paint as
  // handled.
  if (p->drawingContext && p->list && p->list->control.visible) p->paint(static_cast<HDC>(p->drawingContext));
  return true;
}

}  // namespace zv
