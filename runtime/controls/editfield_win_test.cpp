#include <gtest/gtest.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/controlclasses.h"
#include "controls/editpane_win.h"
#include "controls/editservices.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "ui/windowservices.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

std::vector<std::string> heard;
EditFieldObject* resetOnChange;

extern "C" uint32_t editTextChangeHandler(Object* o) {
  heard.push_back("TextChange");
  if (resetOnChange == reinterpret_cast<EditFieldObject*>(o)) {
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
  return stringCompareText(key, "q") == 0;
}

std::string text(STRING s) {
  std::string t(stringCView(s), size_t(stringLength(s)));
  stringUnlock(s);
  return t;
}

std::string windowText(HWND h) {
  char buffer[512] = {};
  GetWindowTextA(h, buffer, sizeof buffer);
  return buffer;
}

class EditFields : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
    installWin32Windows();
    heard.clear();
    resetOnChange = nullptr;
    windowClass = newClassRecord();
    windowClass->name = stringFromText("EditWindow");
    windowClass->super = builtinClass("Window");
    windowClass->instanceSize = 120;
    fieldClass = newClassRecord();
    fieldClass->name = stringFromText("EditField1");
    fieldClass->super = builtinClass("EditField");
    fieldClass->instanceSize = 140;
    addEventHandler(fieldClass, stringFromText("TextChange"), 0, reinterpret_cast<void*>(editTextChangeHandler));
    addEventHandler(fieldClass, stringFromText("SelChange"), 0, reinterpret_cast<void*>(editSelChangeHandler));
    addEventHandler(fieldClass, stringFromText("KeyDown"), 0, reinterpret_cast<void*>(editKeyDownHandler));
    window = reinterpret_cast<WindowObject*>(createObject(windowClass));
    window->title = stringFromText("Edit fields");
    window->placement = -1;
    window->bounds = {80, 80, 420, 560};
    window->visible = 1;
    window->closeBox = 1;
    view = openWindow(window);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    if (window->view) window->view->close();
    for (EditFieldObject* f : fields) unlockObject(&f->control.header);
    unlockObject(&window->header);
  }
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
  static HWND hwnd(EditFieldObject* f) { return static_cast<EditPane*>(f->control.pane)->control(); }
  static void type(EditFieldObject* f, const char* keys) {
    for (const char* k = keys; *k; ++k) SendMessageA(hwnd(f), WM_CHAR, WPARAM(uint8_t(*k)), 1);
  }
  // A key press as the message loop delivers it: the key, then its
  // character.
  static void press(EditFieldObject* f, UINT key, char ch) {
    SendMessageA(hwnd(f), WM_KEYDOWN, key, 1);
    if (ch) SendMessageA(hwnd(f), WM_CHAR, WPARAM(uint8_t(ch)), 1);
  }
  static void setText(EditFieldObject* f, const char* t) {
    STRING s = stringFromText(t);
    editTextSetter(f, 0, s);
    stringUnlock(s);
  }
  ClassRecord* windowClass = nullptr;
  ClassRecord* fieldClass = nullptr;
  WindowObject* window = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<EditFieldObject*> fields;
};

TEST_F(EditFields, APasswordFieldShowsMasksAndKeepsTheTextInItsShadow) {
  EditFieldObject* f = make({20, 20, 44, 220});
  editPasswordSetter(f, 0, 1);
  type(f, "abc");
  EXPECT_EQ(windowText(hwnd(f)), "***");
  EXPECT_EQ(text(editTextGetter(f, 0)), "abc");
  SendMessageA(hwnd(f), EM_SETSEL, 1, 2);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "b");
  type(f, "x");
  EXPECT_EQ(text(editTextGetter(f, 0)), "axc");
  press(f, VK_BACK, '\b');
  EXPECT_EQ(text(editTextGetter(f, 0)), "ac");
  EXPECT_EQ(windowText(hwnd(f)), "**");
  setText(f, "wxyz");
  SendMessageA(hwnd(f), EM_SETSEL, 1, 1);
  press(f, VK_DELETE, 0);
  EXPECT_EQ(text(editTextGetter(f, 0)), "wyz");
  SendMessageA(hwnd(f), EM_SETSEL, 0, 2);
  press(f, VK_DELETE, 0);
  EXPECT_EQ(text(editTextGetter(f, 0)), "z");
  EXPECT_EQ(windowText(hwnd(f)), "*");
  setText(f, "ac");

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
  setText(f, "open");
  editPasswordSetter(f, 0, 1);
  EXPECT_EQ(windowText(hwnd(f)), "****");
  EXPECT_EQ(text(editTextGetter(f, 0)), "open");
}

TEST_F(EditFields, KeyDownTrueKeepsTheCharacterOutAndRaisesNoTextChange) {
  EditFieldObject* f = make({20, 20, 44, 220});
  heard.clear();
  type(f, "q");
  EXPECT_EQ(heard, (std::vector<std::string>{"KeyDown q"}));
  EXPECT_EQ(text(editTextGetter(f, 0)), "");
  heard.clear();
  type(f, "a");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "KeyDown a");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "TextChange"), heard.end());
  EXPECT_EQ(text(editTextGetter(f, 0)), "a");
}

TEST_F(EditFields, SettingTextRaisesTextChangeOnceEvenWhenTheHandlerSetsItAgain) {
  EditFieldObject* f = make({20, 20, 44, 220});
  resetOnChange = f;
  heard.clear();
  setText(f, "first");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "TextChange"), 1);
  EXPECT_EQ(text(editTextGetter(f, 0)), "again");
}

TEST_F(EditFields, SelectionServicesAndTheLogPattern) {
  EditFieldObject* f = make({20, 20, 200, 300}, true);
  setText(f, "one");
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
  editSelStartSetter(f, 0, 4);
  editSelLengthSetter(f, 0, 3);
  EXPECT_EQ(editSelStartGetter(f, 0), 4);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "two");
  editSelStartSetter(f, 0, 8);  // keeps the length
  EXPECT_EQ(editSelLengthGetter(f, 0), 3);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "thr");
  EXPECT_NE(std::find(heard.begin(), heard.end(), "SelChange"), heard.end());
}

TEST_F(EditFields, StyleDataOfBoldRedArialAndBack) {
  EditFieldObject* f = make({20, 20, 200, 300}, true);
  setText(f, "ab");
  SendMessageA(hwnd(f), EM_SETSEL, 0, 2);
  editSelBoldSetter(f, 0, 1);
  editSelTextColorSetter(f, 0, 0xFF0000);
  STRING helvetica = stringFromText("Helvetica");
  editSelTextFontSetter(f, 0, helvetica);
  stringUnlock(helvetica);
  editSelTextSizeSetter(f, 0, 12);
  EXPECT_TRUE(editSelBoldGetter(f, 0));
  EXPECT_FALSE(editSelPlainGetter(f, 0));
  EXPECT_EQ(editSelTextColorGetter(f, 0), 0xFF0000);
  EXPECT_EQ(text(editSelTextFontGetter(f, 0)), "Arial");
  EXPECT_EQ(editSelTextSizeGetter(f, 0), 12);
  const std::string expected = std::string("\x19\x05" "Arial\xFF\x00\x00\x0C\x11\xFF\x00\x00\x0C", 16);
  EXPECT_EQ(text(editTextStyleDataGetter(f, 0)), expected);
  EXPECT_EQ(editSelStartGetter(f, 0), 0);  // the selection is given back
  EXPECT_EQ(editSelLengthGetter(f, 0), 2);

  editToggleSelectionBold(f);
  EXPECT_FALSE(editSelBoldGetter(f, 0));

  EditFieldObject* g = make({220, 20, 300, 300}, true);
  STRING t = stringFromText("xyz");
  STRING data = stringMake(expected.data(), int32_t(expected.size()));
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
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16)) return "";
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, writeEnd);
  action();
  SetStdHandle(STD_ERROR_HANDLE, err);
  CloseHandle(writeEnd);
  std::string out;
  char buffer[512];
  DWORD n;
  while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n) out.append(buffer, n);
  CloseHandle(readEnd);
  return out;
}

EditFieldObject* warned;

TEST_F(EditFields, UnsupportedStylesWarnAndChangeNothing) {
  if (!std::getenv("ZV_HEADLESS")) GTEST_SKIP() << "the boxes are read back only when headless";
  warned = make({20, 20, 44, 220}, false, "text");
  SendMessageA(hwnd(warned), EM_SETSEL, 0, 4);
  const std::string data = text(editTextStyleDataGetter(warned, 0));
  const std::string shown = boxesShownBy([] {
    editSelOutlineSetter(warned, 0, 1);
    editSelShadowSetter(warned, 0, 1);
    editToggleSelectionCondense(warned);
    editSelExtendSetter(warned, 0, 1);
  });
  EXPECT_EQ(shown,
            "MessageBox: Windows does not support the 'Outline' text font style.\n"
            "MessageBox: Windows does not support the 'Shadow' text font style.\n"
            "MessageBox: Windows does not support the 'Condensed' text font style.\n"
            "MessageBox: Windows does not support the 'Extended' text font style.\n");
  EXPECT_FALSE(editSelOutlineGetter(warned, 0));
  EXPECT_FALSE(editSelShadowGetter(warned, 0));
  EXPECT_EQ(text(editTextStyleDataGetter(warned, 0)), data);
}

TEST_F(EditFields, EditMenuFollowsSelectionReadOnlyAndClipboard) {
  EditFieldObject* f = make({20, 20, 44, 220}, false, "hello");
  SendMessageA(hwnd(f), EM_SETSEL, 0, 0);
  EditMenuEnabling e;
  ASSERT_TRUE(editFieldMenuEnabling(f->control.pane, e));
  EXPECT_FALSE(e.cut || e.copy || e.clear);
  EXPECT_FALSE(editFieldMenuEnabling(view, e));

  SendMessageA(hwnd(f), EM_SETSEL, 0, 5);
  ASSERT_TRUE(editFieldMenuCommand(f->control.pane, EditCommand::kCopy));
  SendMessageA(hwnd(f), EM_SETSEL, 5, 5);
  ASSERT_TRUE(editFieldMenuEnabling(f->control.pane, e));
  EXPECT_TRUE(e.paste);
  ASSERT_TRUE(editFieldMenuCommand(f->control.pane, EditCommand::kPaste));
  EXPECT_EQ(text(editTextGetter(f, 0)), "hellohello");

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
  window->view->close();
  EXPECT_EQ(f->control.pane, nullptr);
  EXPECT_EQ(f->selectionReceivers, nullptr);
  EXPECT_EQ(text(editTextGetter(f, 0)), "kept");
  EXPECT_EQ(editLineNumAtCharPos(f, 4), 1);
  unlockObject(receiver);
}

// Under the Japanese ANSI code page the bytes given are the bytes read back.
TEST_F(EditFields, ShiftJisTextRoundTrips) {
  if (GetACP() != 932) GTEST_SKIP() << "needs code page 932 (LANG=ja_JP.UTF-8)";
  EditFieldObject* f = make({20, 20, 200, 300}, true);
  const char* nihongo = "\x93\xfa\x96\x7b\x8c\xea";  // three characters
  const char* tail = "\x83\x65\x83\x4c\x83\x58\x83\x67 text";
  setText(f, nihongo);
  EXPECT_EQ(text(editTextGetter(f, 0)), nihongo);
  editSelStartSetter(f, 0, 3);
  STRING s = stringFromText(tail);
  editSelTextSetter(f, 0, s);
  stringUnlock(s);
  EXPECT_EQ(text(editTextGetter(f, 0)), std::string(nihongo) + tail);
  editSelStartSetter(f, 0, 1);
  editSelLengthSetter(f, 0, 4);
  EXPECT_EQ(text(editSelTextGetter(f, 0)), "\x96\x7b\x8c\xea\x83\x65\x83\x4c");
}

void saveScreen(const char* file) {
  HDC screen = GetDC(nullptr);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  BITMAPINFOHEADER info{sizeof info, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> pixels(size_t(stride) * h);
  GetDIBits(memory, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  if (FILE* out = std::fopen(file, "wb")) {
    BITMAPFILEHEADER header{0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof info + pixels.size()), 0, 0,
                            sizeof(BITMAPFILEHEADER) + sizeof info};
    std::fwrite(&header, sizeof header, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    std::fclose(out);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// A multi-line styled field of Japanese and Latin text, saved as a bitmap
// for looking at.
TEST_F(EditFields, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  EditFieldObject* f = make({20, 20, 320, 460}, true);
  const bool japanese = GetACP() == 932;
  setText(f, japanese ? "Plain Latin text\r\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\r"
                        "Bold red Arial 20\rItalic underlined Times"
                      : "Plain Latin text\rNo Japanese code page\rBold red Arial 20\rItalic underlined Times");
  auto style = [&](int line, auto&& apply) {
    const int32_t start = editCharPosAtLineNum(f, line) - 1;
    const int32_t end = editCharPosAtLineNum(f, line + 1) - 1;
    SendMessageA(hwnd(f), EM_SETSEL, start, end);
    apply();
  };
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
  for (STRING s : {gothic, arial, times}) stringUnlock(s);
  SendMessageA(hwnd(f), EM_SETSEL, 0, 0);
  UpdateWindow(static_cast<HWND>(view->native));
  // The display draws in its own time: messages are handled until none
  // has come for a while.
  while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT) != WAIT_TIMEOUT) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  saveScreen(file);
}

}  // namespace
}  // namespace zv
