/*
 * Tests of the Win32 popup pane. Each test makes a "Servers" subclass of PopupMenu whose Change
 * handler records the selection, opens a test window, and makes popups through openPopupMenu with
 * an initial value and an optional pending selection. The tests read the combo box back through
 * Win32 messages and the runtime getters. They check the rows, the selection, tag reference counts
 * across closing the window, and which ways of changing the selection raise Change. The Screenshot
 * test runs only when ZV_SCREENSHOT names a file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "controls/controlclasses.h"
#include "controls/popupmenu_win.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/testwindow.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "ui/windowservices.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// The selection each Change event saw, in the order the events came; SetUp empties it for every
// test.
std::vector<int32_t> changes;

// Reads the selection at the moment Change is raised, so a test can check both that an event came
// and which row it reported.
extern "C" uint32_t popupWinChangeHandler(Object* o) {
  changes.push_back(RuntimePopupSelectionGetter(reinterpret_cast<PopupMenuObject*>(o)));
  return 0;
}

// Copies the characters from stringCView before stringUnlock is called on s, so the copy never
// reads the string after the unlock.
std::string text(STRING s) {
  std::string t(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return t;
}

class PopupWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    installWin32Windows();
    changes.clear();
    // Change handlers are added to this subclass, so the builtin PopupMenu class gets none.
    popupClass = test::makeClass("Servers", builtinClass("PopupMenu"), 124);
    addEventHandler(popupClass, stringFromText("Change"), 0, reinterpret_cast<void*>(popupWinChangeHandler));
    window = test::newTestWindow("PopupWindow", "Popup menus", {80, 80, 330, 480});
    view = openWindow(window);
    ASSERT_NE(view, nullptr);
  }
  // The view is closed only if still open, because TagsLiveInTheItemDataUntilTheWindowCloses
  // closes it itself; the popups are unlocked before the window.
  void TearDown() override {
    if (window->view) window->view->close();
    for (PopupMenuObject* p : popups) unlockObject(&p->control.header);
    unlockObject(&window->header);
  }
  // listIndex is stored as the selection before openPopupMenu makes the combo box, so it is a
  // pending selection that the new control must take up.
  PopupMenuObject* make(Rect16 bounds, const char* initial, int32_t listIndex = -1) {
    auto* p = reinterpret_cast<PopupMenuObject*>(createObject(popupClass));
    p->control.bounds = bounds;
    p->control.visible = p->control.enabled = 1;
    p->control.window = window;
    if (initial) p->initialValue = stringFromText(initial);
    RuntimePopupSelectionSetter(p, 0, listIndex);
    EXPECT_NE(openPopupMenu(p, view), nullptr);
    popups.push_back(p);
    return p;
  }
  // The cast holds only for popups opened by make, whose pane is the PopupPane from openPopupMenu.
  static HWND hwnd(PopupMenuObject* p) { return static_cast<PopupPane*>(p->control.pane)->control(); }

  ClassRecord* popupClass = nullptr;
  WindowObject* window = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<PopupMenuObject*> popups;
};

TEST_F(PopupWindows, TheComboBoxHoldsTheRowsOfInitialValueAndThePendingSelection) {
  // "Alpha\r\rGamma\r" gives three rows: the empty row between the two CRs is kept, and the
  // trailing CR adds no fourth row. The count of 3 and the empty text of row 1 below check this.
  PopupMenuObject* p = make({20, 20, 42, 220}, "Alpha\r\rGamma\r", 2);
  HWND h = hwnd(p);
  char cls[16] = {};
  GetClassNameA(h, cls, sizeof cls);
  EXPECT_EQ(lstrcmpiA(cls, "COMBOBOX"), 0) << cls;
  // The combo box hands its scroll bar style on to its list.
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageA(h, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(RuntimePopupCountGetter(p), 3);
  EXPECT_EQ(text(RuntimePopupGetRow(p, 1)), "");
  // Row 2 is the pending selection from make; showing it raised no Change, as the last check
  // confirms.
  EXPECT_EQ(SendMessageA(h, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(text(popupTextGetter(p)), "Gamma");
  EXPECT_TRUE(changes.empty());
}

TEST_F(PopupWindows, ChoosingARowInTheControlRaisesChangeAndSettingItQuietlyDoesNot) {
  PopupMenuObject* p = make({20, 20, 42, 220}, "Alpha\rBeta\rGamma", 0);
  HWND h = hwnd(p);
  SendMessageA(h, WM_KEYDOWN, VK_DOWN, 1);  // the user steps to the next row
  EXPECT_EQ(changes, std::vector<int32_t>{1});
  EXPECT_EQ(text(popupTextGetter(p)), "Beta");
  // Selecting through CB_SETCURSEL directly raises no Change, yet the getter reads the control's
  // new row.
  SendMessageA(h, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(RuntimePopupSelectionGetter(p), 2);
  EXPECT_EQ(changes.size(), 1u);
  // Setting the selection through the runtime setter does raise Change, here with row 2.
  RuntimePopupSelectionSetter(p, 0, 2);
  EXPECT_EQ(changes, (std::vector<int32_t>{1, 2}));
}

TEST_F(PopupWindows, TagsLiveInTheItemDataUntilTheWindowCloses) {
  PopupMenuObject* p = make({20, 20, 42, 220}, "Alpha\rBeta");
  Object* tag = createObject(builtinClass("Object"));
  // The tag is held in the combo box's item data for row 1, as the CB_GETITEMDATA check shows.
  RuntimePopupSetRowTag(tag, p, 1);
  EXPECT_EQ(SendMessageA(hwnd(p), CB_GETITEMDATA, 1, 0), reinterpret_cast<LRESULT>(tag));
  STRING x = stringFromText("Bravo");
  RuntimePopupSetRow(x, p, 1);
  stringUnlock(x);
  EXPECT_EQ(RuntimePopupGetRowTag(p, 1), tag);
  // Two references: the test's own and the one held for row 1, which survives replacing the row's
  // text with "Bravo".
  EXPECT_EQ(tag->refCount, 2);
  // Closing the window drops the row's reference and cuts the popup loose: no list, no pane, no
  // selection.
  window->view->close();
  EXPECT_EQ(tag->refCount, 1);
  EXPECT_EQ(p->list, nullptr);
  EXPECT_EQ(p->control.pane, nullptr);
  EXPECT_EQ(RuntimePopupSelectionGetter(p), -1);
  unlockObject(tag);
}

TEST_F(PopupWindows, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  make({20, 20, 42, 220}, "Tokyo\rOsaka\r-\rNagoya\rSapporo", 1);
  PopupMenuObject* bold = make({60, 240, 84, 390}, "Bold Helvetica 14", 0);
  STRING helvetica = stringFromText("Helvetica");
  popupTextFontSetter(bold, 0, helvetica);
  stringUnlock(helvetica);
  popupTextSizeSetter(bold, 0, 14);
  popupBoldSetter(bold, 0, 1);
  // Drops down the first popup's list so the picture shows its rows.
  SendMessageA(hwnd(popups[0]), CB_SHOWDROPDOWN, TRUE, 0);
  UpdateWindow(static_cast<HWND>(view->native));
  saveScreenWhenDrawn(file);
}

}  // namespace
}  // namespace zv
