// The button family through the native buttons: clicks sent to the
// controls, keys through the window's keyboard step, fonts and the ring as
// the controls show them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/screenshot_win.h"
#include "controls/buttonpane_win.h"
#include "controls/buttons.h"
#include "controls/controlclasses.h"
#include "graphics/fonts.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/classes.h"
#include "objects/objectclasses.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "ui/windowpane.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Holds "Action <name>" for each Action raised, in order; SetUp clears it.
std::vector<std::string> heard;

// The "Action" handler of every class that make creates.
extern "C" uint32_t nativeButtonAction(Object* o) {
  heard.push_back("Action " + std::string(stringCView(reinterpret_cast<ControlObject*>(o)->name)));
  return 0;
}

class NativeButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    // Native windows are installed, and the shortcut table is emptied so no mnemonic from an
    // earlier test stays registered.
    installWin32Windows();
    shortcuts().clear();
    heard.clear();
    window = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    window->title = stringFromText("Buttons");
    window->placement = -1;
    window->bounds = {80, 80, 380, 520};
    window->visible = 1;
    window->closeBox = 1;
    // openWindow gives the RuntimeViewWindow that key() drives; the test stops here if it is null.
    view = openWindow(window);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    setFocus(nullptr);
    // Skipped when a test has already closed the view.
    if (window->view) window->view->close();
    for (ControlObject* c : controls) unlockObject(&c->header);
    unlockObject(&window->header);
    shortcuts().clear();
  }
  template <class T>
  T* make(const char* super, const char* name, const char* caption, Rect16 bounds, void (*create)(Object*)) {
    ClassRecord* cls = newClassRecord();
    cls->name = stringFromText((std::string(name) + "Class").c_str());
    cls->super = builtinClass(super);
    cls->instanceSize = cls->super->instanceSize;
    addEventHandler(cls, stringFromText("Action"), 0, reinterpret_cast<void*>(nativeButtonAction));
    auto* o = reinterpret_cast<T*>(createObject(cls));
    o->control.name = stringFromText(name);
    o->control.bounds = bounds;
    o->control.window = window;
    o->control.visible = o->control.enabled = 1;
    o->caption = stringFromText(caption);
    create(&o->control.header);
    EXPECT_NE(o->control.pane, nullptr);
    controls.push_back(&o->control);
    return o;
  }
  PushButtonObject* push(const char* name, const char* caption, Rect16 r) {
    return make<PushButtonObject>("PushButton", name, caption, r, createPushButtonPane);
  }
  CheckBoxObject* check(const char* name, const char* caption, Rect16 r) {
    return make<CheckBoxObject>("CheckBox", name, caption, r, createCheckBoxPane);
  }
  RadioButtonObject* radio(const char* name, const char* caption, Rect16 r) {
    return make<RadioButtonObject>("RadioButton", name, caption, r, createRadioButtonPane);
  }
  GroupBoxObject* group(const char* name, const char* caption, Rect16 r) {
    return make<GroupBoxObject>("GroupBox", name, caption, r, createGroupBoxPane);
  }
  static ButtonPane* inner(void* control) {
    // The inner pane is the ButtonPane that owns the native button handle.
    return static_cast<ButtonPane*>(static_cast<ButtonOuterPane*>(static_cast<ControlObject*>(control)->pane)->inner());
  }
  static HWND hwnd(void* control) { return inner(control)->button(); }
  // BM_CLICK makes the native button click itself, so the control hears the same notifications as
  // for a mouse click.
  static void click(void* control) { SendMessageA(hwnd(control), BM_CLICK, 0, 0); }
  static bool nativeCheck(void* control) { return SendMessageA(hwnd(control), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  static bool ringed(void* control) {
    // The low four style bits hold the button type; BS_DEFPUSHBUTTON is how the native button
    // shows the default ring.
    return (GetWindowLongA(hwnd(control), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
  }
  // Runs the window's keyboard step for one key and returns whether the key was handled.
  bool key(UINT vk, uint16_t modifiers = 0) { return keyboardStep(view, vk, modifiers, false); }

  WindowObject* window = nullptr;
  RuntimeViewWindow* view = nullptr;
  std::vector<ControlObject*> controls;
};

TEST_F(NativeButtons, EachControlIsANativeButtonOfItsStyleWithItsCaption) {
  struct Case {
    void* control;
    DWORD type;
  } cases[] = {
      {push("p", "Push", {10, 10, 34, 110}), BS_PUSHBUTTON},
      {check("c", "Check", {40, 10, 60, 110}), BS_CHECKBOX},
      {radio("r", "Radio", {70, 10, 90, 110}), BS_RADIOBUTTON},
      {group("g", "Group", {100, 10, 200, 200}), BS_GROUPBOX},
  };
  // Every control is a native "BUTTON" window of its type, shows its caption unchanged and has a
  // font set.
  for (const Case& c : cases) {
    HWND h = hwnd(c.control);
    char cls[16] = {}, text[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    GetWindowTextA(h, text, sizeof text);
    EXPECT_STRCASEEQ(cls, "BUTTON");
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & 0x0F, LONG(c.type)) << text;
    EXPECT_EQ(std::string(text), stringCView(static_cast<PushButtonObject*>(c.control)->caption));
    EXPECT_NE(SendMessageA(h, WM_GETFONT, 0, 0), 0) << text;
  }
  // The group box's inner pane refuses focus.
  EXPECT_FALSE(inner(cases[3].control)->canTakeFocus());  // a group box never takes the focus
}

TEST_F(NativeButtons, OneClickOnACheckBoxTogglesOnceAndActsOnce) {
  CheckBoxObject* c = check("c", "Check", {10, 10, 30, 150});
  // One native click toggles the Value once and raises one Action; a second click toggles back.
  click(c);
  EXPECT_EQ(c->value, 1);
  EXPECT_TRUE(nativeCheck(c));
  EXPECT_EQ(heard, (std::vector<std::string>{"Action c"}));
  click(c);
  EXPECT_EQ(c->value, 0);
  EXPECT_FALSE(nativeCheck(c));
  EXPECT_EQ(heard.size(), 2u);
  // Setting the value it has still acts.
  checkBoxValueSetter(c, 0, 0);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(NativeButtons, ClickingARadioButtonUnchecksOnlyItsGroup) {
  group("box", "Box", {10, 10, 110, 200});
  RadioButtonObject* a = radio("a", "A", {30, 20, 50, 190});
  RadioButtonObject* b = radio("b", "B", {60, 20, 80, 190});
  RadioButtonObject* x = radio("x", "X", {130, 20, 150, 190});
  RadioButtonObject* y = radio("y", "Y", {160, 20, 180, 190});
  // a and b lie inside the box, x and y outside it, so clicking b unchecks a but leaves x checked.
  click(a);
  click(x);
  click(b);
  EXPECT_FALSE(nativeCheck(a));
  EXPECT_TRUE(nativeCheck(b));
  EXPECT_TRUE(nativeCheck(x));
  EXPECT_FALSE(nativeCheck(y));
  EXPECT_EQ(a->value, 0);
  EXPECT_EQ(x->value, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Action a", "Action x", "Action b"}));
  // Tab stops only at the checked button of a group.
  EXPECT_FALSE(inner(a)->canTakeFocus());
  EXPECT_TRUE(inner(b)->canTakeFocus());
}

TEST_F(NativeButtons, EnterPressesTheFocusedPushButtonAndTheRingFollowsTheFocus) {
  PushButtonObject* ok = push("ok", "OK", {10, 10, 34, 110});
  PushButtonObject* other = push("other", "Other", {10, 120, 34, 220});
  CheckBoxObject* box = check("box", "Box", {50, 10, 70, 110});
  pushButtonDefaultSetter(ok, 0, 1);
  EXPECT_TRUE(ringed(ok));
  EXPECT_FALSE(ringed(other));

  // Native focus moves the runtime's focus pane, and the ring follows it to other without an
  // explicit ring update.
  SetFocus(hwnd(other));
  EXPECT_EQ(focusPane(), inner(other));
  EXPECT_TRUE(ringed(other));
  EXPECT_FALSE(ringed(ok));
  // Return presses the focused push button rather than the default one.
  key(VK_RETURN);
  EXPECT_EQ(heard, (std::vector<std::string>{"Action other"}));

  // Focus on something that wants no Return: the default button again.
  SetFocus(hwnd(box));
  EXPECT_TRUE(ringed(ok));
  EXPECT_FALSE(ringed(other));
  heard.clear();
  key(VK_RETURN);
  EXPECT_EQ(heard, (std::vector<std::string>{"Action ok"}));
}

TEST_F(NativeButtons, EscPressesTheCancelButtonUnlessItIsDisabled) {
  PushButtonObject* cancel = push("cancel", "Cancel", {10, 10, 34, 110});
  pushButtonCancelSetter(cancel, 0, 1);
  // Esc presses the cancel button and reports the key as handled.
  EXPECT_TRUE(key(VK_ESCAPE));
  EXPECT_EQ(heard, (std::vector<std::string>{"Action cancel"}));
  // Disabling the pane makes Esc unhandled and pushButtonPush do nothing, because the native inner
  // pane decides.
  cancel->control.pane->setState(kStateDisable);
  EXPECT_FALSE(key(VK_ESCAPE));
  pushButtonPush(cancel);  // a disabled button is not pressed from code either
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NativeButtons, AMnemonicPressesItsControlUnlessDisabledOrHidden) {
  PushButtonObject* save = push("save", "&Save", {10, 10, 34, 110});
  // The "&" marks the mnemonic letter and "&&" is a plain ampersand, so this caption registers
  // only Alt+W.
  CheckBoxObject* wrap = check("wrap", "&Wrap && fold", {50, 10, 70, 150});
  EXPECT_TRUE(key('S', kModAlt));
  EXPECT_TRUE(key('W', kModAlt));
  EXPECT_EQ(heard, (std::vector<std::string>{"Action save", "Action wrap"}));
  // Pressing the check box by mnemonic toggles it like a click.
  EXPECT_EQ(wrap->value, 1);

  save->control.pane->setState(kStateDisable);
  // A disabled or hidden control ignores its mnemonic: no Action, and wrap keeps 1.
  wrap->control.pane->setState(kStateHide);
  key('S', kModAlt);
  key('W', kModAlt);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(wrap->value, 1);

  // A new caption moves the mnemonic.
  save->control.pane->setState(kStateEnable);
  STRING keep = stringFromText("&Keep");
  // The new caption reaches the native button, Alt+S stops working and Alt+K presses save.
  pushButtonTitleSetter(save, 0, keep);
  stringUnlock(keep);
  char text[16] = {};
  GetWindowTextA(hwnd(save), text, sizeof text);
  EXPECT_STREQ(text, "&Keep");
  EXPECT_FALSE(key('S', kModAlt));
  EXPECT_TRUE(key('K', kModAlt));
  EXPECT_EQ(heard.back(), "Action save");
}

TEST_F(NativeButtons, AFontSetterGivesTheButtonANewSharedFont) {
  PushButtonObject* a = push("a", "A", {10, 10, 34, 110});
  PushButtonObject* b = push("b", "B", {10, 120, 34, 220});
  const WPARAM plain = SendMessageA(hwnd(a), WM_GETFONT, 0, 0);
  // Both buttons start with the same font handle.
  EXPECT_EQ(SendMessageA(hwnd(b), WM_GETFONT, 0, 0), LRESULT(plain));  // one font for both
  pushButtonBoldSetter(a, 0, 1);
  const HFONT bold = reinterpret_cast<HFONT>(SendMessageA(hwnd(a), WM_GETFONT, 0, 0));
  // A bold setter gives that button a different font of bold weight, and its pane holds that
  // handle.
  ASSERT_NE(WPARAM(bold), plain);
  LOGFONTA f = {};
  GetObjectA(bold, sizeof f, &f);
  EXPECT_EQ(f.lfWeight, FW_BOLD);
  EXPECT_EQ(inner(a)->heldFont(), static_cast<void*>(bold));
}

TEST_F(NativeButtons, ClosingTheWindowLetsGoOfPanesMnemonicsAndFonts) {
  const int32_t fontsBefore = sharedFontCount();
  PushButtonObject* save = push("save", "&Save", {10, 10, 34, 110});
  STRING face = stringFromText("Courier");
  pushButtonTextFontSetter(save, 0, face);
  stringUnlock(face);
  // A new face adds a shared font, so the count rises above its starting value.
  EXPECT_GT(sharedFontCount(), fontsBefore);
  view->close();
  // Closing the view clears the pane and listener, removes the mnemonic and gives the shared fonts
  // back.
  EXPECT_EQ(save->control.pane, nullptr);
  EXPECT_EQ(save->listener, nullptr);
  EXPECT_EQ(shortcuts().find("Alt+S"), nullptr);
  EXPECT_EQ(sharedFontCount(), fontsBefore);
  // A closed button still stores what it is given.
  pushButtonBoldSetter(save, 0, 1);
  EXPECT_EQ(pushButtonBoldGetter(save, 0), 1);
}

TEST_F(NativeButtons, Screenshot) {
  const char* file = std::getenv("ZV_SCREENSHOT");
  // Runs only when ZV_SCREENSHOT names an output file.
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  PushButtonObject* ok = push("ok", "&OK", {240, 320, 264, 420});
  push("cancel", "Cancel", {240, 210, 264, 310});
  pushButtonDefaultSetter(ok, 0, 1);
  group("colours", "Colours", {10, 10, 120, 200});
  RadioButtonObject* red = radio("red", "&Red", {30, 20, 50, 190});
  radio("green", "&Green", {55, 20, 75, 190});
  radio("blue", "Blue", {80, 20, 100, 190});
  group("sizes", "Sizes", {10, 220, 120, 420});
  radio("small", "Small", {30, 230, 50, 410});
  RadioButtonObject* large = radio("large", "Large", {55, 230, 75, 410});
  CheckBoxObject* wrap = check("wrap", "&Wrap lines", {140, 20, 160, 200});
  CheckBoxObject* bold = check("bold", "Bold caption", {165, 20, 185, 200});
  click(red);
  click(large);
  click(wrap);
  click(bold);
  checkBoxBoldSetter(bold, 0, 1);
  STRING times = stringFromText("Times");
  checkBoxTextFontSetter(bold, 0, times);
  checkBoxTextSizeSetter(bold, 0, 16);
  stringUnlock(times);
  // Paints the window and dispatches what is queued, so the capture shows the current state.
  UpdateWindow(static_cast<HWND>(view->native));
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  EXPECT_TRUE(saveScreen(file));
}

}  // namespace
}  // namespace zv
