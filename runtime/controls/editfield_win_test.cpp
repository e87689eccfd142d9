/*
 * Drives EditField through its native panes by sending messages straight to the rich-edit window
 * and reading back through the language getters and the Win32 state. The fixture installs the
 * class tables and Win32 windows, makes a subclass with TextChange, SelChange and KeyDown
 * handlers, and opens one window; each test then builds fields with make, which fills the object
 * before openEditField creates its pane. The handlers log to the shared list heard, and two shared
 * pointers steer the TextChange handler; SetUp resets all three before every test. TearDown closes
 * the view if it is still open, then unlocks each field and the window.
 */
#include <gtest/gtest.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "controls/controlclasses.h"
#include "controls/editpane_win.h"
#include "controls/editservices.h"
#include "controls/windowproperties.h"
#include "files/fileclasses.h"
#include "files/folderitem.h"
#include "graphics/graphicsclasses.h"
#include "graphics/picture.h"
#include "graphics/styledtextprinter.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/controlservices.h"
#include "ui/menubar.h"
#include "ui/menudescription.h"
#include "ui/testwindow.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "ui/windowservices.h"
#include "values/valueclasses.h"

extern "C" {
// C-linkage entry points of the StyledTextPrinter, called only by the block-printing test below.
zv::StyledTextPrinterObject* editStyleTextPrinter(zv::EditFieldObject* e, zv::Object* g, int32_t width);
uint8_t styledPrinterEOF(zv::StyledTextPrinterObject* p);
void styledPrinterDrawBlock(zv::StyledTextPrinterObject* p, int32_t x, int32_t y, int32_t height);
}

namespace zv {
namespace {

// Each handler appends one tag in call order, so tests can compare the exact sequence or just
// search it; SetUp clears it.
std::vector<std::string> heard;
// When set, that field's TextChange handler sets its text to "again" from inside the event,
// re-entering the text setter; SetUp resets this and hideOnChange to null so no test inherits
// them.
EditFieldObject* resetOnChange;
EditFieldObject* hideOnChange;  // its TextChange handler hides it

extern "C" uint32_t editTextChangeHandler(Object* o) {
  heard.push_back("TextChange");
  // The sender is matched by pointer, and hiding comes before any reset; it goes through the
  // visible setter, not ShowWindow.
  if (hideOnChange == reinterpret_cast<EditFieldObject*>(o)) ControlVisibleSetter(&hideOnChange->control, 0, 0);
  if (resetOnChange == reinterpret_cast<EditFieldObject*>(o)) {
    // The new string is unlocked after the setter, the same pattern setText follows.
    STRING again = stringFromText("again");
    editTextSetter(resetOnChange, 0, again);
    stringUnlock(again);
  }
  return 0;
}
extern "C" uint32_t editSelChangeHandler(Object*) {
  heard.push_back("SelChange");
  return 0;
}
// Swallows "q" and lets everything else through.
extern "C" uint32_t editKeyDownHandler(Object*, STRING key) {
  heard.push_back(std::string("KeyDown ") + stringCView(key));
  // True only for "q"; the KeyDown test shows a true result keeps the character out of the text
  // and raises no TextChange.
  return stringCompareText(key, "q") == 0;
}

// Copies stringLength bytes instead of stopping at a zero byte, so style data with embedded zeros
// survives; it also unlocks s, so a getter's result can be passed in directly.
std::string text(STRING s) {
  std::string t(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return t;
}

// Returns what the control displays, such as password masks, up to 511 characters; the zeroed
// buffer yields "" if the call fails.
std::string windowText(HWND h) {
  char buffer[512] = {};
  GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

class EditFields : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables must be installed before builtinClass and makeClass can look classes up.
    installClassTables({objectClasses(), valueClasses(), fileClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    installWin32Windows();
    heard.clear();
    resetOnChange = nullptr;
    hideOnChange = nullptr;
    // 140 matches the EditFieldObject size asserted for 32-bit builds.
    fieldClass = test::makeClass("EditField1", builtinClass("EditField"), 140);
    addEventHandler(fieldClass, stringFromText("TextChange"), 0, reinterpret_cast<void*>(editTextChangeHandler));
    addEventHandler(fieldClass, stringFromText("SelChange"), 0, reinterpret_cast<void*>(editSelChangeHandler));
    addEventHandler(fieldClass, stringFromText("KeyDown"), 0, reinterpret_cast<void*>(editKeyDownHandler));
    window = test::newTestWindow("EditWindow", "Edit fields", {80, 80, 420, 560});
    view = openWindow(window);
    ASSERT_NE(view, nullptr);
  }
  // A test may already have closed the view, which leaves window->view null; the panes go before
  // the objects are unlocked.
  void TearDown() override {
    if (window->view) window->view->close();
    for (EditFieldObject* f : fields) unlockObject(&f->control.header);
    unlockObject(&window->header);
  }
  // Bounds, visibility and text go on the object before openEditField because the pane is built
  // from what the object holds; the field is recorded so TearDown unlocks it.
  EditFieldObject* make(Rect16 bounds, bool multiLine = false, const char* initial = nullptr) {
    auto* f = reinterpret_cast<EditFieldObject*>(createObject(fieldClass));
    f->control.bounds = bounds;
    f->control.visible = f->control.enabled = 1;
    f->multiLine = multiLine;
    if (initial) f->text = stringFromText(initial);
    EXPECT_NE(openEditField(f, view), nullptr);
    fields.push_back(f);
    return f;
  }
  // Valid only between openEditField and the window's close, which sets the pane to null.
  static HWND hwnd(EditFieldObject* f) { return static_cast<EditPane*>(f->control.pane)->control(); }
  static void type(EditFieldObject* f, const char* keys) {
    // SendMessage runs the control's handling before returning, so the handlers have fired by the
    // time type ends; the cast through uint8_t keeps bytes above 0x7F from sign-extending.
    for (const char* k = keys; *k; ++k) SendMessageA(hwnd(f), WM_CHAR, WPARAM(uint8_t(*k)), 1);
  }
  // A key press as the message loop delivers it: the key, then its
  // character.
  static void press(EditFieldObject* f, UINT key, char ch) {
    // A zero ch models keys such as Delete that produce no character.
    SendMessageA(hwnd(f), WM_KEYDOWN, key, 1);
    if (ch) SendMessageA(hwnd(f), WM_CHAR, WPARAM(uint8_t(ch)), 1);
  }
  // Goes through the setter, so TextChange is raised as for a script assignment.
  static void setText(EditFieldObject* f, const char* t) {
    STRING s = stringFromText(t);
    editTextSetter(f, 0, s);
    stringUnlock(s);
  }
  ClassRecord* fieldClass = nullptr;
  WindowObject* window = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<EditFieldObject*> fields;
};

// A window descriptor sets a field's properties before its pane is made;
// the pane then shows what they say.
// A window that becomes active gives the focus to its first field.
TEST_F(EditFields, AWindowShownAgainFocusesItsFirstField) {
  // Two fields; the first one made is the one expected to get the focus.
  EditFieldObject* f = make({10, 10, 40, 200});
  make({50, 10, 80, 200});
  HWND h = HWND(view->native);
  // The hide and show cycle followed by activation stands for a window shown again.
  ShowWindow(h, SW_HIDE);
  ShowWindow(h, SW_SHOW);
  SetActiveWindow(h);
  EXPECT_EQ(focusPane(), f->control.pane);
  EXPECT_EQ(GetFocus(), hwnd(f));
}

TEST_F(EditFields, DescriptorPropertiesAreStoredAndTheNewPaneFollowsThem) {
  // The property table is installed here only, and the field is made by hand so every property is
  // set before any pane exists.
  installEditFieldProperties();
  auto* f = reinterpret_cast<EditFieldObject*>(createObject(fieldClass));
  fields.push_back(f);
  f->control.bounds = {10, 10, 110, 300};
  f->control.visible = f->control.enabled = 1;
  const std::pair<const char*, const char*> rows[] = {
      {"Text", "hello"},      {"MultiLine", "True"}, {"ReadOnly", "True"},    {"Styled", "True"},
      {"AcceptTabs", "True"}, {"TextSize", "14"},    {"Bold", "True"},        {"TextColor", "255"},
      {"LimitText", "40"},    {"UseFocusRing", "True"}, {"TextFont", "Geneva"}, {"LiveUpdate", "False"}};
  // Each row must be accepted; the name is streamed so a failure says which one.
  for (const auto& [name, value] : rows) EXPECT_TRUE(setPropertyFromText(&f->control.header, name, value)) << name;
  // TextStyleData is rejected as text input.
  EXPECT_FALSE(setPropertyFromText(&f->control.header, "TextStyleData", "x"));  // read only
  EXPECT_EQ(text(editTextGetter(f, 0)), "hello");
  EXPECT_EQ(f->multiLine, 1);
  EXPECT_EQ(f->styled, 1);
  EXPECT_EQ(f->acceptTabs, 1);
  EXPECT_EQ(f->useFocusRing, 1);
  EXPECT_EQ(f->textSize, 14);
  EXPECT_EQ(f->bold, 1);
  EXPECT_EQ(f->textColor, 255);
  EXPECT_EQ(f->limitText, 40);
  EXPECT_EQ(text(editTextFontGetter(f, 0)), "Geneva");
  // Only now is the pane created, and its window styles and text must reflect the stored values.
  ASSERT_NE(openEditField(f, view), nullptr);
  const LONG style = GetWindowLongA(hwnd(f), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_EQ(windowText(hwnd(f)), "hello");
}

TEST_F(EditFields, APasswordFieldShowsMasksAndKeepsTheTextInItsShadow) {
  EditFieldObject* f = make({20, 20, 44, 220});
  // The mask is on before typing, so every character goes through it.
  editPasswordSetter(f, 0, 1);
  type(f, "abc");
  // Three '*' are shown while the getter returns the real text.
  EXPECT_EQ(windowText(hwnd(f)), "***");
  EXPECT_EQ(text(editTextGetter(f, 0)), "abc");
  // Selection 1 to 2 covers "b", read from the real text rather than the masks.
  SendMessageA(hwnd(f), EM_SETSEL, 1, 2);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "b");
  // Typing replaces the selection: "abc" becomes "axc", caret at 2.
  type(f, "x");
  EXPECT_EQ(text(editTextGetter(f, 0)), "axc");
  // Backspace removes the character before the caret, the x: "axc" becomes "ac".
  press(f, VK_BACK, '\b');
  EXPECT_EQ(text(editTextGetter(f, 0)), "ac");
  EXPECT_EQ(windowText(hwnd(f)), "**");
  setText(f, "wxyz");
  // Caret at 1 in "wxyz", so Delete removes the x, giving "wyz"; then 0 to 2 selects "wy", leaving
  // "z".
  SendMessageA(hwnd(f), EM_SETSEL, 1, 1);
  press(f, VK_DELETE, 0);
  EXPECT_EQ(text(editTextGetter(f, 0)), "wyz");
  SendMessageA(hwnd(f), EM_SETSEL, 0, 2);
  press(f, VK_DELETE, 0);
  EXPECT_EQ(text(editTextGetter(f, 0)), "z");
  EXPECT_EQ(windowText(hwnd(f)), "*");
  setText(f, "ac");

  // With the whole text selected, cut and copy stay off for a password field while clear stays on,
  // and a copy command is refused.
  SendMessageA(hwnd(f), EM_SETSEL, 0, 2);
  EditMenuEnabling e;
  ASSERT_TRUE(editFieldMenuEnabling(f->control.pane, e));
  EXPECT_FALSE(e.cut);
  EXPECT_FALSE(e.copy);
  EXPECT_TRUE(e.clear);
  EXPECT_FALSE(editFieldMenuCommand(f->control.pane, EditCommand::kCopy));

  // Turned off, the control shows the real text again.
  editPasswordSetter(f, 0, 0);
  EXPECT_EQ(windowText(hwnd(f)), "ac");
  // Text set while the mask is off is masked again, one '*' per character, when it comes back on.
  setText(f, "open");
  editPasswordSetter(f, 0, 1);
  EXPECT_EQ(windowText(hwnd(f)), "****");
  EXPECT_EQ(text(editTextGetter(f, 0)), "open");
}

TEST_F(EditFields, KeyDownTrueKeepsTheCharacterOutAndRaisesNoTextChange) {
  EditFieldObject* f = make({20, 20, 44, 220});
  // make may already have raised events, so the log is cleared before each key.
  heard.clear();
  type(f, "q");
  // Only the KeyDown entry: no TextChange and no SelChange follow a swallowed key.
  EXPECT_EQ(heard, (std::vector<std::string>{"KeyDown q"}));
  EXPECT_EQ(text(editTextGetter(f, 0)), "");
  heard.clear();
  type(f, "a");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "KeyDown a");
  // TextChange need only appear somewhere after the KeyDown.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "TextChange"), heard.end());
  EXPECT_EQ(text(editTextGetter(f, 0)), "a");
}

TEST_F(EditFields, SettingTextRaisesTextChangeOnceEvenWhenTheHandlerSetsItAgain) {
  EditFieldObject* f = make({20, 20, 44, 220});
  // The handler sets "again" during the first set; the count of 1 shows the nested set raises no
  // second TextChange, and the handler's text wins.
  resetOnChange = f;
  heard.clear();
  setText(f, "first");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "TextChange"), 1);
  EXPECT_EQ(text(editTextGetter(f, 0)), "again");
}

TEST_F(EditFields, SelectionServicesAndTheLogPattern) {
  EditFieldObject* f = make({20, 20, 200, 300}, true);
  setText(f, "one");
  // Each piece is appended by putting SelStart at the current length and setting SelText, so the
  // text becomes "one\rtwo\rthree".
  for (const char* line : {"\rtwo", "\rthree"}) {
    editSelStartSetter(f, 0, int32_t(GetWindowTextLengthA(hwnd(f))));
    STRING s = stringFromText(line);
    editSelTextSetter(f, 0, s);
    stringUnlock(s);
  }
  EXPECT_EQ(editLineNumAtCharPos(f, 0), 0);
  EXPECT_EQ(editCharPosAtLineNum(f, 0), 1);
  EXPECT_EQ(editLineNumAtCharPos(f, 5), 1);
  EXPECT_EQ(editCharPosAtLineNum(f, 2), 9);
  // Start 4 and length 3 cover "two".
  editSelStartSetter(f, 0, 4);
  editSelLengthSetter(f, 0, 3);
  EXPECT_EQ(editSelStartGetter(f, 0), 4);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "two");
  // Moving the start to 8 keeps length 3, so the selection becomes "thr".
  editSelStartSetter(f, 0, 8);  // keeps the length
  EXPECT_EQ(editSelLengthGetter(f, 0), 3);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "thr");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "SelChange"), heard.end());
}

// A log appended line by line: every line arrives, the end of a visible
// field stays in view and its scroll bar at the end, and the fields keep
// their visibility (a hidden one is not shown by its changes, and one that
// its TextChange hides stays hidden).
TEST_F(EditFields, AppendedLinesKeepTheEndInViewAndTheFieldsVisibility) {
  EditFieldObject* shown = make({20, 20, 120, 300}, true);
  EditFieldObject* hidden = make({130, 20, 230, 300}, true);
  // Hidden through Win32 directly, not through the field's visible property.
  ShowWindow(hwnd(hidden), SW_HIDE);
  ASSERT_TRUE(IsWindowVisible(hwnd(shown)));
  EditFieldObject* hiding = make({240, 20, 300, 300}, true);
  hideOnChange = hiding;
  STRING one = stringFromText("one");
  // The SelText setter raises TextChange, whose handler hides the field; the text is still stored.
  editSelTextSetter(hiding, 0, one);
  stringUnlock(one);
  EXPECT_FALSE(IsWindowVisible(hwnd(hiding)));
  EXPECT_EQ(text(editTextGetter(hiding, 0)), "one");
  constexpr int kLines = 100;
  for (EditFieldObject* f : {shown, hidden}) {
    for (int i = 0; i < kLines; ++i) {
      // The start is set far past the text before each line, and the check on the first fourteen
      // characters shows every line landing after the previous one.
      editSelStartSetter(f, 0, 0x3FFFFFFF);
      // The first line has no leading \r, so 100 lines give a line count of exactly 100.
      STRING s = stringFromText(((i ? "\rline " : "line ") + std::to_string(i)).c_str());
      editSelTextSetter(f, 0, s);
      stringUnlock(s);
    }
    EXPECT_EQ(SendMessageA(hwnd(f), EM_GETLINECOUNT, 0, 0), kLines);
  }
  EXPECT_TRUE(IsWindowVisible(hwnd(shown)));
  EXPECT_FALSE(IsWindowVisible(hwnd(hidden)));
  const LRESULT first = SendMessageA(hwnd(shown), EM_GETFIRSTVISIBLELINE, 0, 0);
  // A first visible line past the middle means the end was scrolled into view.
  EXPECT_GT(first, kLines / 2);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(hwnd(shown), SB_VERT, &si));
  // The thumb is at the bottom when its position plus page size reaches the maximum.
  EXPECT_GE(si.nPos + int(si.nPage), si.nMax);
  // The getter keeps \r as the line separator.
  EXPECT_EQ(text(editTextGetter(shown, 0)).substr(0, 14), "line 0\rline 1\r");
}

TEST_F(EditFields, StyleDataOfBoldRedArialAndBack) {
  EditFieldObject* f = make({20, 20, 200, 300}, true);
  setText(f, "ab");
  SendMessageA(hwnd(f), EM_SETSEL, 0, 2);
  editSelBoldSetter(f, 0, 1);
  editSelTextColorSetter(f, 0, 0xFF0000);
  STRING helvetica = stringFromText("Helvetica");
  // Helvetica is requested, and Arial is what the getter reports for it.
  editSelTextFontSetter(f, 0, helvetica);
  stringUnlock(helvetica);
  editSelTextSizeSetter(f, 0, 12);
  EXPECT_TRUE(editSelBoldGetter(f, 0));
  EXPECT_FALSE(editSelPlainGetter(f, 0));
  EXPECT_EQ(editSelTextColorGetter(f, 0), 0xFF0000);
  EXPECT_EQ(text(editSelTextFontGetter(f, 0)), "Arial");
  EXPECT_EQ(editSelTextSizeGetter(f, 0), 12);
  // Built with an explicit length of 16 because the bytes include zeros; the literal is split
  // after "\x05" so the hex escape does not absorb the letters of "Arial".
  const std::string expected = std::string("\x19\x05" "Arial\xFF\x00\x00\x0C\x11\xFF\x00\x00\x0C", 16);
  EXPECT_EQ(text(editTextStyleDataGetter(f, 0)), expected);
  // Reading the style data leaves the selection where it was.
  EXPECT_EQ(editSelStartGetter(f, 0), 0);  // the selection is given back
  EXPECT_EQ(editSelLengthGetter(f, 0), 2);

  // The whole selection is bold, so the toggle turns bold off.
  editToggleSelectionBold(f);
  EXPECT_FALSE(editSelBoldGetter(f, 0));

  EditFieldObject* g = make({220, 20, 300, 300}, true);
  STRING t = stringFromText("xyz");
  STRING data = stringMake(expected.data(), int32_t(expected.size()));
  // Three characters get style data for only two.
  editSetTextAndStyle(g, t, data);
  // Data for two of the three characters: the third keeps its format.
  EXPECT_EQ(text(editTextStyleDataGetter(g, 0)).substr(0, expected.size()), expected);
  SendMessageA(hwnd(g), EM_SETSEL, 0, 2);
  EXPECT_TRUE(editSelBoldGetter(g, 0));
  EXPECT_EQ(editSelTextColorGetter(g, 0), 0xFF0000);
  EXPECT_EQ(editSelStartGetter(g, 0), 0);
  stringUnlock(t);
  stringUnlock(data);
}

// Standard error is swapped for a pipe while the services run, to read the
// lines the unattended message boxes write there.
std::string boxesShownBy(void (*action)()) {
  HANDLE readEnd, writeEnd;
  // The pipe holds 64 KiB and is read only after action returns, so the output must fit; if the
  // pipe cannot be made the result is "" and the comparison fails.
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16)) return "";
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, writeEnd);
  action();
  SetStdHandle(STD_ERROR_HANDLE, err);
  // The write end is closed before reading so ReadFile meets end-of-file instead of blocking.
  CloseHandle(writeEnd);
  std::string out;
  char buffer[512];
  DWORD n;
  while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n) out.append(buffer, n);
  CloseHandle(readEnd);
  return out;
}

// A global, because the lambda handed to boxesShownBy converts to a plain function pointer only
// when it captures nothing.
EditFieldObject* warned;

TEST_F(EditFields, UnsupportedStylesWarnAndChangeNothing) {
  // The message boxes write to standard error only when headless, so otherwise the test is
  // skipped.
  if (!std::getenv("ZV_HEADLESS")) GTEST_SKIP() << "the boxes are read back only when headless";
  warned = make({20, 20, 44, 220}, false, "text");
  SendMessageA(hwnd(warned), EM_SETSEL, 0, 4);
  const std::string data = text(editTextStyleDataGetter(warned, 0));
  const std::string shown = boxesShownBy([] {
    editSelOutlineSetter(warned, 0, 1);
    editSelShadowSetter(warned, 0, 1);
    // Condensed is reached through the toggle, the other three through setters.
    editToggleSelectionCondense(warned);
    editSelExtendSetter(warned, 0, 1);
  });
  // One line per style, in call order, with the texts of the warning constants.
  EXPECT_EQ(shown,
            "MessageBox: Windows does not support the 'Outline' text font style.\n"
            "MessageBox: Windows does not support the 'Shadow' text font style.\n"
            "MessageBox: Windows does not support the 'Condensed' text font style.\n"
            "MessageBox: Windows does not support the 'Extended' text font style.\n");
  EXPECT_FALSE(editSelOutlineGetter(warned, 0));
  EXPECT_FALSE(editSelShadowGetter(warned, 0));
  // The style data is byte for byte what it was before the four calls.
  EXPECT_EQ(text(editTextStyleDataGetter(warned, 0)), data);
}

MenuEntry menuEntry(int32_t kind, const std::string& text, const std::string& name = {}) {
  MenuEntry e;
  e.kind = kind;
  e.text = text;
  e.name = name;
  return e;
}
// The argument is ignored: every entry gets the MenuItem class.
ClassRecord* menuItemClass(int32_t) { return builtinClass("MenuItem"); }

int fieldCopyHandled;
extern "C" uint32_t onFieldEditCopy(Object*) {
  ++fieldCopyHandled;
  // Returning 1 reports the command as handled, which is what lets runMenuCommand return true
  // below.
  return 1;
}

// The menus reach the focus field: its standard items enabled before a
// menu opens, a chosen item done, and a menu handler of the field's own
// class before either.
TEST_F(EditFields, TheEditMenuServesTheFocusField) {
  MenuEntry edit = menuEntry(kMenuEntryOrdinary, "Edit");
  edit.items = {menuEntry(kMenuEntryOrdinary, "Copy", "EditCopy"), menuEntry(kMenuEntryOrdinary, "Clear", "EditClear"),
                menuEntry(kMenuEntryOrdinary, "Paste", "EditPaste"), menuEntry(kMenuEntryPlaceholder, "")};
  MenuBarDescription d;
  d.menus = {edit, menuEntry(kMenuEntryPlaceholder, "")};
  // The trailing placeholder entries are part of the description, both in the Edit menu and in the
  // bar.
  buildMenuBar(d, menuItemClass);
  auto named = [](const char* name) {
    STRING s = stringFromText(name);
    MenuItemObject* item = findMenuItem(s, kNoMenuIndex);
    stringUnlock(s);
    return item;
  };
  ASSERT_NE(named("EditClear"), nullptr);
  EditFieldObject* f = make({20, 20, 44, 220}, false, "hello");
  // The menu services act on the focus pane, so the field must hold the focus.
  setFocus(f->control.pane);
  SendMessageA(hwnd(f), EM_SETSEL, 0, 5);
  runEnableMenuItems(false);
  EXPECT_TRUE(named("EditCopy")->enabled);
  EXPECT_TRUE(named("EditClear")->enabled);
  // Clear removes the selected "hello", leaving the field empty.
  EXPECT_TRUE(runMenuCommand(uint32_t(named("EditClear")->command), false));
  EXPECT_EQ(text(editTextGetter(f, 0)), "");

  // A caret with no selection turns both items off.
  SendMessageA(hwnd(f), EM_SETSEL, 0, 0);
  runEnableMenuItems(false);
  EXPECT_FALSE(named("EditCopy")->enabled) << "nothing selected";
  EXPECT_FALSE(named("EditClear")->enabled);

  fieldCopyHandled = 0;
  // The class handler is added only now, after the enabling checks.
  addMenuHandler(fieldClass, stringFromText("EditCopy"), reinterpret_cast<void*>(onFieldEditCopy));
  // The field's handler runs first and answers although Copy was disabled.
  EXPECT_TRUE(runMenuCommand(uint32_t(named("EditCopy")->command), false));
  EXPECT_EQ(fieldCopyHandled, 1) << "the field's own handler, although nothing is selected";
  // Focus and menu bar are cleared so later tests start without them.
  setFocus(nullptr);
  destroyMenuBar();
}

TEST_F(EditFields, EditMenuFollowsSelectionReadOnlyAndClipboard) {
  EditFieldObject* f = make({20, 20, 44, 220}, false, "hello");
  // A caret alone: nothing to cut, copy or clear.
  SendMessageA(hwnd(f), EM_SETSEL, 0, 0);
  EditMenuEnabling e;
  ASSERT_TRUE(editFieldMenuEnabling(f->control.pane, e));
  EXPECT_FALSE(e.cut || e.copy || e.clear);
  // The window's own view is not an edit-field pane, so the call reports false.
  EXPECT_FALSE(editFieldMenuEnabling(view, e));

  SendMessageA(hwnd(f), EM_SETSEL, 0, 5);
  // This goes through the system clipboard, which the paste below reads.
  ASSERT_TRUE(editFieldMenuCommand(f->control.pane, EditCommand::kCopy));
  SendMessageA(hwnd(f), EM_SETSEL, 5, 5);
  ASSERT_TRUE(editFieldMenuEnabling(f->control.pane, e));
  EXPECT_TRUE(e.paste);
  // The caret sits at 5, so the paste appends: "hellohello".
  ASSERT_TRUE(editFieldMenuCommand(f->control.pane, EditCommand::kPaste));
  EXPECT_EQ(text(editTextGetter(f, 0)), "hellohello");

  // Read-only leaves only copy enabled; clear is refused and the text stays.
  editReadOnlySetter(f, 0, 1);
  SendMessageA(hwnd(f), EM_SETSEL, 0, 5);
  ASSERT_TRUE(editFieldMenuEnabling(f->control.pane, e));
  EXPECT_FALSE(e.cut || e.clear || e.paste);
  EXPECT_TRUE(e.copy);
  EXPECT_FALSE(editFieldMenuCommand(f->control.pane, EditCommand::kClear));
  EXPECT_EQ(text(editTextGetter(f, 0)), "hellohello");
}

TEST_F(EditFields, ClosingTheWindowKeepsTheTextAndDropsTheReceivers) {
  EditFieldObject* f = make({20, 20, 44, 220}, false, "kept");
  Object* receiver = createObject(builtinClass("Object"));
  addReceiver(f->selectionReceivers, receiver);
  // Closing the window drops the pane and the receivers but not the text.
  window->view->close();
  EXPECT_EQ(f->control.pane, nullptr);
  EXPECT_EQ(f->selectionReceivers, nullptr);
  EXPECT_EQ(text(editTextGetter(f, 0)), "kept");
  // Line lookup still answers with no pane.
  EXPECT_EQ(editLineNumAtCharPos(f, 4), 1);
  unlockObject(receiver);
}

// Under the Japanese ANSI code page the bytes given are the bytes read back.
TEST_F(EditFields, ShiftJisTextRoundTrips) {
  // The checks below depend on the ANSI code page being 932.
  if (GetACP() != 932) GTEST_SKIP() << "needs code page 932 (LANG=ja_JP.UTF-8)";
  EditFieldObject* f = make({20, 20, 200, 300}, true);
  const char* nihongo = "\x93\xfa\x96\x7b\x8c\xea";  // three characters
  const char* tail = "\x83\x65\x83\x4c\x83\x58\x83\x67 text";
  setText(f, nihongo);
  EXPECT_EQ(text(editTextGetter(f, 0)), nihongo);
  // SelStart counts characters, so 3 places the tail after the three characters, six bytes in.
  editSelStartSetter(f, 0, 3);
  STRING s = stringFromText(tail);
  editSelTextSetter(f, 0, s);
  stringUnlock(s);
  EXPECT_EQ(text(editTextGetter(f, 0)), std::string(nihongo) + tail);
  editSelStartSetter(f, 0, 1);
  editSelLengthSetter(f, 0, 4);
  // Start and length are in characters while the result is bytes, which is why eight bytes are
  // expected for a length of 4.
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "\x96\x7b\x8c\xea\x83\x65\x83\x4c");
}

// A styled file keeps the text and its styles; a plain file reads as its
// text.
TEST_F(EditFields, AStyledFileKeepsTextAndStylesAndAPlainFileReadsAsText) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  // A file in the temp folder, deleted before the test ends.
  const std::string path = std::string(folder) + "zv_styled_field.rtf";
  EditFieldObject* saved = make({20, 20, 120, 300}, true, "plain and bold");
  SendMessageA(hwnd(saved), EM_SETSEL, 10, 14);
  // Offsets 10 to 14 select "bold".
  editSelBoldSetter(saved, 0, 1);
  FolderItem* f = newFolderItem(path);
  FolderItemSaveStyledEditField(f, saved);
  EditFieldObject* opened = make({130, 20, 230, 300}, true);
  FolderItemOpenStyledEditField(f, opened);
  EXPECT_EQ(text(editTextGetter(opened, 0)), "plain and bold");
  // The reopened field must match the saved one's style data exactly.
  EXPECT_EQ(text(editTextStyleDataGetter(opened, 0)), text(editTextStyleDataGetter(saved, 0)));

  // Overwriting with bare text checks that a file without styles opens as its text.
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fputs("just text", out);
    std::fclose(out);
  }
  FolderItemOpenStyledEditField(f, opened);
  EXPECT_EQ(text(editTextGetter(opened, 0)), "just text");
  DeleteFileA(path.c_str());
  // The file is gone by now, so this open must leave the field as it was.
  FolderItemOpenStyledEditField(f, opened);
  EXPECT_EQ(text(editTextGetter(opened, 0)), "just text") << "a missing file changes nothing";
  unlockObject(reinterpret_cast<Object*>(f));
}

// A StyledTextPrinter draws the text a block at a time until every line
// is drawn; the blocks land on the Graphics.
TEST_F(EditFields, AStyledTextPrinterDrawsBlockByBlockUntilTheEnd) {
  std::string many;
  for (int i = 0; i < 60; ++i) many += "line " + std::to_string(i) + "\r";
  EditFieldObject* f = make({20, 20, 200, 300}, true, many.c_str());
  // The picture is filled white first, so any pixel that is not white counts as ink.
  PictureObject* picture = newPicture(300, 200, 32);
  GraphicsObject* g = pictureGraphicsGetter(picture, 0);
  ASSERT_NE(g, nullptr);
  graphicsForeColorSetter(g, 0, 0xFFFFFF);
  RuntimeGraphicsFillRect(g, 0, 0, 300, 200);
  // The printer lays out the text 280 wide.
  StyledTextPrinterObject* p = editStyleTextPrinter(f, &g->header, 280);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(styledPrinterEOF(p));
  int blocks = 0;
  // The cap of 100 blocks ends the loop if EOF never comes; the check below fails in that case.
  while (!styledPrinterEOF(p) && blocks < 100) {
    styledPrinterDrawBlock(p, 10, 0, 150);
    ++blocks;
  }
  EXPECT_GT(blocks, 1) << "sixty lines do not fit one block of 150";
  EXPECT_LT(blocks, 100);
  int inked = 0;
  for (int y = 0; y < 150; y += 2)
    for (int x = 10; x < 120; x += 2) inked += (graphicsPixelGetter(g, x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(inked, 0) << "text drawn into the block";
  int outside = 0;
  for (int y = 160; y < 200; y += 2)
    for (int x = 10; x < 290; x += 2) outside += (graphicsPixelGetter(g, x, y) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_EQ(outside, 0) << "nothing below the block";
  // The printer goes before the Graphics, which goes before its picture.
  unlockObject(&p->header);
  unlockObject(&g->header);
  unlockObject(&picture->header);
}

// A multi-line styled field of Japanese and Latin text, saved as a bitmap
// for looking at.
TEST_F(EditFields, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  // Runs only when a file name is given.
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  EditFieldObject* f = make({20, 20, 320, 460}, true);
  const bool japanese = GetACP() == 932;
  // The Japanese line is used only under code page 932; otherwise a Latin line takes its place, so
  // the line numbers stay the same.
  setText(f, japanese ? "Plain Latin text\r\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\r"
                        "Bold red Arial 20\rItalic underlined Times"
                      : "Plain Latin text\rNo Japanese code page\rBold red Arial 20\rItalic underlined Times");
  auto style = [&](int line, auto&& apply) {
    // The -1 turns the one-based positions into offsets; the range runs from the start of this
    // line to the start of the next.
    const int32_t start = editCharPosAtLineNum(f, line) - 1;
    const int32_t end = editCharPosAtLineNum(f, line + 1) - 1;
    SendMessageA(hwnd(f), EM_SETSEL, start, end);
    apply();
  };
  // The variable names differ from the font names requested; the font getter test shows a
  // requested name can be reported as another.
  STRING gothic = stringFromText("Osaka"), arial = stringFromText("Helvetica"), times = stringFromText("Times");
  style(1, [&] {
    editSelTextFontSetter(f, 0, gothic);
    editSelTextSizeSetter(f, 0, 24);
    editSelTextColorSetter(f, 0, 0x0060C0);
  });
  style(2, [&] {
    editSelTextFontSetter(f, 0, arial);
    editSelBoldSetter(f, 0, 1);
    editSelTextSizeSetter(f, 0, 20);
    editSelTextColorSetter(f, 0, 0xFF0000);
  });
  style(3, [&] {
    editSelTextFontSetter(f, 0, times);
    editSelItalicSetter(f, 0, 1);
    editSelUnderlineSetter(f, 0, 1);
    editSelTextSizeSetter(f, 0, 18);
  });
  // The names are unlocked only after every style has been applied.
  for (STRING s : {gothic, arial, times}) stringUnlock(s);
  SendMessageA(hwnd(f), EM_SETSEL, 0, 0);
  // Forces the pending paint before the screen is saved.
  UpdateWindow(static_cast<HWND>(view->native));
  saveScreenWhenDrawn(file);
}

}  // namespace
}  // namespace zv
