/*
 * Drives a ListPaneWin on a real Win32 window through direct mouse calls, setters and painting,
 * and checks both the list's contents and the events its handlers record in heard. SetUp installs
 * the class tables and builds a Listbox subclass carrying the four extern "C" handlers, plus a
 * Window subclass. Each is built only once per process and reused. SetUp then opens a window and a
 * hierarchical, headed list pane inside it, and TearDown closes the view before unlocking both
 * objects. Tests clear heard before each step whose events they compare.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "clipboard/clipboardclasses.h"
#include "clipboard/dragitem.h"
#include "controls/controlclasses.h"
#include "controls/listpane_win.h"
#include "controls/windowgraphics_win.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Shared between the handlers, which append to it, and the tests, which read it; SetUp empties it
// so no test sees another's events.
std::vector<std::string> heard;

// Adds two rows from inside the expansion; the first test expects them directly below the expanded
// row, at rows 2 and 3 when row 1 is expanded.
extern "C" uint32_t onListExpand(ListboxObject* l, int32_t row) {
  heard.push_back("Expand " + std::to_string(row));
  for (const char* t : {"Child one", "Child two"}) {
    STRING s = stringFromText(t);
    RuntimeListAddRow(l, s);
    stringUnlock(s);
  }
  return 0;
}
extern "C" uint32_t onListCellAction(ListboxObject*, int32_t row, int32_t column) {
  heard.push_back("CellAction " + std::to_string(row) + "," + std::to_string(column));
  return 0;
}
// Records the row and the drag rectangle's top and height; False leaves
// the drag unstarted.
extern "C" uint32_t onListDragRow(ListboxObject*, DragItemObject* d, int32_t row) {
  heard.push_back("DragRow " + std::to_string(row) + " at " + std::to_string(d->dragTop) + " " +
                  std::to_string(d->dragBottom - d->dragTop));
  return 0;
}
extern "C" uint32_t onListDoubleClick(ListboxObject*) {
  heard.push_back("DoubleClick");
  return 0;
}

// Copies the text into a std::string before stringUnlock drops the reference that listGetCell
// handed back, so the result outlives the STRING.
std::string cell(ListboxObject* l, int32_t row, int32_t column) {
  STRING s = listGetCell(l, row, column);
  std::string t = stringCView(s);
  stringUnlock(s);
  return t;
}

// Dispatches every queued message and returns only after 300 ms pass with no new input, so pending
// paints have run before a screenshot.
void pump() {
  while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 300, QS_ALLINPUT) != WAIT_TIMEOUT) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

class ListPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), clipboardClasses(), uiClasses(), controlClasses()});
    installWin32Windows();
    installGraphicsHooks();
    heard.clear();
    // The class records are static, so later tests reuse the handlers registered here; only the
    // objects are created anew for each test.
    static ClassRecord* cls;
    if (!cls) {
      cls = newClassRecord();
      cls->name = stringFromText("Listbox1");
      cls->super = builtinClass("Listbox");
      cls->instanceSize = 544;
      addEventHandler(cls, stringFromText("ExpandRow"), 0, reinterpret_cast<void*>(onListExpand));
      addEventHandler(cls, stringFromText("CellAction"), 0, reinterpret_cast<void*>(onListCellAction));
      addEventHandler(cls, stringFromText("DoubleClick"), 0, reinterpret_cast<void*>(onListDoubleClick));
      addEventHandler(cls, stringFromText("DragRow"), 0, reinterpret_cast<void*>(onListDragRow));
    }
    static ClassRecord* windowClass;
    if (!windowClass) {
      windowClass = newClassRecord();
      windowClass->name = stringFromText("ListWindow");
      windowClass->super = builtinClass("Window");
      windowClass->instanceSize = 120;
    }
    window = reinterpret_cast<WindowObject*>(createObject(windowClass));
    window->title = stringFromText("Lists");
    window->placement = -1;
    window->bounds = {60, 60, 400, 560};
    window->visible = 1;
    window->closeBox = 1;
    view = openWindow(window);
    ASSERT_NE(view, nullptr);
    l = reinterpret_cast<ListboxObject*>(createObject(cls));
    l->control.window = window;
    l->control.bounds = {20, 20, 320, 480};
    l->control.visible = l->control.enabled = 1;
    l->hasHeading = 1;
    l->hierarchical = 1;
    // Creates the native pane; the asserts below stop the test before any step that would
    // dereference a missing pane.
    openListPane(&l->control.header);
    pane = dynamic_cast<ListPaneWin*>(l->control.pane);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->native, nullptr);
  }
  void TearDown() override {
    // The view can already be gone if the window was closed; it is closed before the objects are
    // unlocked.
    if (window->view) window->view->close();
    unlockObject(&l->control.header);
    unlockObject(&window->header);
  }
  void add(const char* t, bool parent = false) {
    STRING s = stringFromText(t);
    parent ? RuntimeListAddParent(l, s) : RuntimeListAddRow(l, s);
    stringUnlock(s);
  }
  void setCell(int32_t row, int32_t column, const char* t) {
    STRING s = stringFromText(t);
    listSetCell(l, row, column, s);
    stringUnlock(s);
  }
  // The window coordinates of a row's column-0 text start plus dx.
  int32_t rowY(int32_t row) const {
    // The +3 lands a few pixels inside the row rather than on its top edge. For example, with the
    // list top at 20 and scroll position 0, row 4 gives 20 + headingHeight + 4 * rowHeight + 3.
    return l->control.bounds.top + pane->headingHeight() + (row - l->scrollPosition) * pane->rowHeight() + 3;
  }
  WindowObject* window = nullptr;
  RuntimeViewWindow* view = nullptr;
  ListboxObject* l = nullptr;
  ListPaneWin* pane = nullptr;
};

TEST_F(ListPanes, PressesExpandSortSelectAndEditCells) {
  // With two columns, "150,100" yields widths of 150 and 100. So x offsets of 8, 60 and 170 from
  // the left edge hit the disclosure area (text starts at indent 20), column 0 and column 1
  // respectively.
  listColumnCountSetter(l, 0, 2);
  STRING widths = stringFromText("150,100");
  listColumnWidthsSetter(l, 0, widths);
  stringUnlock(widths);
  // Rows start as pear (0), fruit (1, a parent) and apple (2); expanding fruit inserts Child one
  // and Child two at rows 2 and 3.
  add("pear");
  add("fruit", true);
  add("apple");
  const int32_t left = l->control.bounds.left;
  // The disclosure triangle of row 1 expands it.
  pane->mouseDown(left + 8, rowY(1), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"Expand 1"}));
  EXPECT_EQ(cell(l, 2, 0), "Child one");
  // A press on the heading sorts by that column, groups whole.
  pane->mouseDown(left + 20, l->control.bounds.top + 3, 0);
  EXPECT_EQ(cell(l, 0, 0) + "," + cell(l, 1, 0) + "," + cell(l, 2, 0) + "," + cell(l, 4, 0),
            "apple,fruit,Child one,pear");
  EXPECT_EQ(listHeadingIndexGetter(l, 0), 0);
  // A press on a row selects it; a second press on the same row is a double click.
  heard.clear();
  pane->mouseDown(left + 60, rowY(4), 0);
  EXPECT_EQ(listSelectionGetter(l, 0), 4);
  pane->mouseDown(left + 60, rowY(4), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"DoubleClick"}));
  // A type-3 cell of the selected row opens an editor; any list operation
  // ends the edit, stores the text and raises CellAction.
  heard.clear();
  // Row 4 is pear after the sort; column 1 is made editable so that the press at offset 170 falls
  // in an editable cell of the selected row.
  listCellTypeSetter(kCellTypeEditable, l, 4, 1);
  pane->mouseDown(left + 170, rowY(4), 0);
  HWND editor = FindWindowExA(static_cast<HWND>(pane->native), nullptr, "EDIT", nullptr);
  ASSERT_NE(editor, nullptr);
  SetWindowTextA(editor, "ripe");
  // Any list call ends the edit, so adding a row is enough to make the editor close and commit
  // "ripe".
  add("banana");
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(cell(l, 4, 1), "ripe");
  EXPECT_EQ(heard, (std::vector<std::string>{"CellAction 4,1"}));
}

TEST_F(ListPanes, DraggingARowOfADragEnabledListRaisesDragRowOncePerPress) {
  for (const char* t : {"alpha", "beta", "gamma"}) add(t);
  const int32_t x = l->control.bounds.left + 40;
  pane->mouseDown(x, rowY(1), 0);
  pane->mouseDrag(x + 20, rowY(1) + 20);
  pane->mouseUp(x + 20, rowY(1) + 20);
  EXPECT_TRUE(heard.empty());  // without EnableDrag a press and a move only select
  listEnableDragSetter(l, 0, 1);
  pane->mouseDown(x, rowY(2), 0);
  // The press alone and a 1-pixel move raise nothing.
  pane->mouseDrag(x + 1, rowY(2));  // closer than the drag distance
  EXPECT_TRUE(heard.empty());
  pane->mouseDrag(x + 20, rowY(2) + 20);
  pane->mouseDrag(x + 40, rowY(2) + 40);
  // The expected drag rectangle is row 2's full extent: the list top, plus the heading, plus two
  // row heights (scroll position 0), with a height of one row. The second large move must not
  // raise a second DragRow.
  const int32_t top = l->control.bounds.top + pane->headingHeight() + 2 * pane->rowHeight();
  EXPECT_EQ(heard, (std::vector<std::string>{"DragRow 2 at " + std::to_string(top) + " " +
                                             std::to_string(pane->rowHeight())}));
  pane->mouseUp(x + 40, rowY(2) + 40);
}

TEST_F(ListPanes, ScrollingFollowsTheSelectionAndStaysInRange) {
  for (int i = 0; i < 200; ++i) add(("row " + std::to_string(i)).c_str());
  listSelectionSetter(l, 0, 150);
  EXPECT_LE(l->scrollPosition, 150);
  EXPECT_GT(l->scrollPosition + pane->visibleRows(), 150);
  // A position far past the end is clamped so that the last page is full: 200 rows leave the top
  // at 200 - visibleRows.
  listScrollPositionSetter(l, 0, 100000);
  EXPECT_EQ(l->scrollPosition, 200 - pane->visibleRows());
  RuntimeListEmpty(l);
  EXPECT_EQ(l->scrollPosition, 0);
}

TEST_F(ListPanes, ALargerFontMakesTallerRows) {
  const int32_t before = pane->rowHeight();
  listTextSizeSetter(l, 0, 30);
  EXPECT_EQ(listTextSizeGetter(l, 0), 30);
  // The row height is compared only after a paint into a memory DC.
  HDC dc = CreateCompatibleDC(nullptr);
  pane->paint(dc);
  DeleteDC(dc);
  EXPECT_GT(pane->rowHeight(), before + 10);
}

// A hierarchical list of three columns with headings, a sorted column, an
// expanded parent, check boxes and a selection, saved for looking at.
TEST_F(ListPanes, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  // Skipped unless ZV_SCREENSHOT names the output file.
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  listColumnCountSetter(l, 0, 3);
  // Percentages are of the shared width, and the third column takes the rest. For a width of 300
  // this gives 150, 75 and 75.
  STRING widths = stringFromText("50%,25%");
  listColumnWidthsSetter(l, 0, widths);
  stringUnlock(widths);
  const char* headings[] = {"Name", "Size", "Done"};
  for (int i = 0; i < 3; ++i) {
    STRING h = stringFromText(headings[i]);
    listSetHeading(l, i, h);
    stringUnlock(h);
  }
  add("Documents", true);
  add("Pictures", true);
  add("readme.txt");
  setCell(0, 1, "3 items");
  setCell(1, 1, "2 items");
  setCell(2, 1, "1 KB");
  // Expanding Pictures runs onListExpand, which puts Child one and Child two at rows 2 and 3 and
  // pushes readme.txt to row 4. The cell writes that follow rely on those row numbers.
  listSetExpanded(l, 1, 1);
  setCell(2, 1, "12 KB");
  setCell(3, 1, "40 KB");
  listColumnTypeSetter(kCellTypeCheckBox, l, 2);
  listCellCheckSetter(1, l, 2, 2);
  listSetCellBold(l, 4, 0, 1);
  listHeadingIndexSetter(l, 0, 0);
  listSelectionSetter(l, 0, 2);
  // Forces the paint, lets the queue settle, then saves the screen.
  UpdateWindow(static_cast<HWND>(view->native));
  pump();
  saveScreen(file);
}

}  // namespace
}  // namespace zv
