// Slider, ScrollBar, ProgressBar, TabPanel and the drawn controls on real
// native controls: keys and scroll messages as the controls send them, a
// click routed through the pane tree to the tab control.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/screenshot_win.h"
#include "controls/buttonpane_win.h"
#include "controls/buttons.h"
#include "controls/controlclasses.h"
#include "controls/drawncontrols.h"
#include "controls/progressbar.h"
#include "controls/rangecontrol.h"
#include "controls/rangepanes_win.h"
#include "controls/tabpanel.h"
#include "controls/windowgraphics_win.h"
#include "controls/windowproperties.h"
#include "graphics/graphicsclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/controlservices.h"
#include "ui/uiclasses.h"
#include "ui/window_win.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Event log shared by both handlers; SetUp clears it and tests clear it between steps, then
// compare it against the exact expected sequence, so any extra or missing event fails the test.
std::vector<std::string> heard;
HWND watchedOnChange;  // its visibility is recorded with each Change

// Bound to ValueChanged by subclass(); records the control's value as it is when the event is
// raised.
extern "C" uint32_t rangeValueChanged(Object* o) {
  heard.push_back("ValueChanged " + std::to_string(reinterpret_cast<RangeControlObject*>(o)->value));
  return 0;
}
// Records the zero-based Value together with whether the watched window is visible at that moment,
// so a test can tell if the pages had already switched when Change ran; with nothing watched it
// records " hidden".
extern "C" uint32_t tabsChange(Object* o) {
  heard.push_back("Change " + std::to_string(reinterpret_cast<TabPanelObject*>(o)->value) +
                  (watchedOnChange && IsWindowVisible(watchedOnChange) ? " shown" : " hidden"));
  return 0;
}

// Derives a class from a builtin without adding fields, so the instance size is the superclass's;
// when event is null no handler is bound.
ClassRecord* subclass(const char* name, const char* super, const char* event, void* handler) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(name);
  c->super = builtinClass(super);
  c->instanceSize = c->super->instanceSize;
  if (event) addEventHandler(c, stringFromText(event), 0, handler);
  return c;
}

class NativeRanges : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trackbar, progress and tab common controls must be registered before any of their native
    // windows can be created.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    // Class tables, property tables and the Win32 window and graphics hooks are all installed
    // before the first object is created below.
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    installWindowProperties();
    installRangeProperties();
    installProgressProperties();
    installTabPanelProperties();
    installDrawnProperties();
    installWin32Windows();
    installGraphicsHooks();
    // Both globals outlive a single test, so they are reset here for each one.
    heard.clear();
    watchedOnChange = nullptr;
    ClassRecord* windowClass = subclass("RangeWindow", "Window", nullptr, nullptr);
    window = reinterpret_cast<WindowObject*>(createObject(windowClass));
    window->title = stringFromText("Ranges");
    window->placement = -1;
    // Rect16 is ordered top, left, bottom, right, as the control bounds in the tests show.
    window->bounds = {60, 60, 460, 660};
    window->visible = window->closeBox = 1;
    // The window's controls collection exists before the window opens; add() appends every control
    // to it.
    window->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    ASSERT_NE(openWindow(window), nullptr);
  }
  void TearDown() override {
    // The native view is closed only if it is still open; the fixture's reference to the window is
    // then released.
    if (window->view) window->view->close();
    unlockObject(&window->header);
  }
  // A control of cls with its properties, in the window's collection; the
  // pane is made by the class's own routine.
  template <class T>
  T* add(ClassRecord* cls, const char* name, Rect16 bounds, std::vector<std::pair<const char*, const char*>> props,
         void (*createPane)(Object*)) {
    // Creates the control with its fields set, then each property from text; a failed property
    // names itself in the test output.
    auto* c = reinterpret_cast<ControlObject*>(createObject(cls));
    c->name = stringFromText(name);
    c->window = window;
    c->bounds = bounds;
    c->visible = c->enabled = 1;
    for (auto& [n, v] : props) EXPECT_TRUE(setPropertyFromText(&c->header, n, v)) << n;
    collectionAdd(window->controls, &c->header, c->name);
    // The creation reference is released once the control is in the window's collection.
    unlockObject(&c->header);
    // The pane is made last, so it is built from the property values just set.
    createPane(&c->header);
    return reinterpret_cast<T*>(c);
  }
  HWND hwnd(void* c) { return static_cast<HWND>(GetControlHWND(static_cast<ControlObject*>(c))); }
  // The window's own native handle; the scroll bar test sends WM_HSCROLL here, just as a native
  // scroll bar notifies its parent.
  HWND top() { return static_cast<HWND>(window->view->native); }

  WindowObject* window = nullptr;
};

TEST_F(NativeRanges, ASliderFollowsItsKeysAndReportsEachChangeOnce) {
  ClassRecord* cls = subclass("Slider1", "Slider", "ValueChanged", reinterpret_cast<void*>(rangeValueChanged));
  // Range 2..12 starting at 5, line step 1, page step 4.
  auto* s = add<RangeControlObject>(cls, "Level", {20, 20, 50, 220},
                                    {{"Minimum", "2"}, {"Maximum", "12"}, {"Value", "5"}, {"LineStep", "1"},
                                     {"PageStep", "4"}},
                                    createSliderPane);
  HWND h = hwnd(s);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMIN, 0, 0), 2);
  EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMAX, 0, 0), 12);
  EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 5);
  // Traced: Right gives 5+1=6, Page Down gives 6+4=10, End gives 12, and the second End is already
  // at 12 and must raise nothing, which is why only three events are expected.
  SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(h, WM_KEYDOWN, VK_NEXT, 0);
  SendMessageA(h, WM_KEYDOWN, VK_END, 0);
  SendMessageA(h, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 6", "ValueChanged 10", "ValueChanged 12"}));
  heard.clear();
  // -40 is clamped to the minimum 2; across this call and the next one, exactly one "ValueChanged
  // 2" is expected, so landing on 2 twice is reported once.
  scrollerPropSetter(s, kRangeValue, -40);
  EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 2);
  scrollerPropSetter(s, kRangeValue, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 2"}));
}

TEST_F(NativeRanges, AScrollBarTakesItsCodesFromTheWindowAndIsDisabledWhenEmpty) {
  ClassRecord* cls = subclass("ScrollBar1", "ScrollBar", "ValueChanged", reinterpret_cast<void*>(rangeValueChanged));
  // Range 0..20 starting at 5, line step 2, page step 8.
  auto* b = add<RangeControlObject>(cls, "Bar", {100, 20, 118, 320},
                                    {{"Minimum", "0"}, {"Maximum", "20"}, {"Value", "5"}, {"LineStep", "2"},
                                     {"PageStep", "8"}},
                                    createScrollBarPane);
  // With Minimum equal to Maximum the range is empty; this bar is taller than it is wide, while
  // Bar is wider than tall, and only this one is expected to get SBS_VERT.
  auto* v = add<RangeControlObject>(cls, "Upright", {130, 340, 300, 358}, {{"Minimum", "3"}, {"Maximum", "3"}},
                                    createScrollBarPane);
  HWND h = hwnd(b);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & SBS_VERT, 0);
  EXPECT_EQ(GetWindowLongA(hwnd(v), GWL_STYLE) & SBS_VERT, SBS_VERT);
  // lParam names the bar, so the window must route each code to it. Traced: LINEDOWN 5+2=7; PAGEUP
  // 7-8 clamps to 0; LINEUP at 0 is no change; BOTTOM gives 20. SB_THUMBTRACK, whose position word
  // is 0 here, and SB_ENDSCROLL are expected to raise nothing.
  for (int code : {SB_LINEDOWN, SB_PAGEUP, SB_LINEUP, SB_BOTTOM, SB_THUMBTRACK, SB_ENDSCROLL})
    SendMessageA(top(), WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(h));
  SendMessageA(h, WM_KEYDOWN, VK_HOME, 0);  // the bar reports SB_TOP itself
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 7", "ValueChanged 0", "ValueChanged 20",
                                             "ValueChanged 0"}));
  EXPECT_EQ(GetScrollPos(h, SB_CTL), 0);
  EXPECT_TRUE(IsWindowEnabled(h));
  // An empty range (3..3) leaves the bar disabled, and it is enabled once Maximum rises to 9.
  EXPECT_FALSE(IsWindowEnabled(hwnd(v)));
  scrollerPropSetter(v, kRangeMaximum, 9);
  EXPECT_TRUE(IsWindowEnabled(hwnd(v)));
  // Raising Minimum to the Maximum of 20 empties Bar's range, which disables it.
  scrollerPropSetter(b, kRangeMinimum, 20);
  EXPECT_FALSE(IsWindowEnabled(h));
}

TEST_F(NativeRanges, AProgressBarShowsItsValueOutOfItsMaximum) {
  // With no Minimum given, the native range high limit is 50 and the position is 20.
  auto* p = add<ProgressBarObject>(builtinClass("ProgressBar"), "Done", {20, 20, 40, 220},
                                   {{"Maximum", "50"}, {"Value", "20"}}, createProgressPane);
  HWND h = hwnd(p);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessageA(h, PBM_GETRANGE, FALSE, 0), 50);
  EXPECT_EQ(SendMessageA(h, PBM_GETPOS, 0, 0), 20);
  // Maximum is raised first, so 150 lies inside the range when Value is set.
  progressMaximumSetter(p, 0, 200);
  progressValueSetter(p, 0, 150);
  EXPECT_EQ(SendMessageA(h, PBM_GETRANGE, FALSE, 0), 200);
  EXPECT_EQ(SendMessageA(h, PBM_GETPOS, 0, 0), 150);
  EXPECT_EQ(progressValueGetter(p, 0), 150);
}

TEST_F(NativeRanges, AClickOnATabSwitchesThePagesBeforeChange) {
  ClassRecord* cls = subclass("Tabs1", "TabPanel", "Change", reinterpret_cast<void*>(tabsChange));
  // "One;Two" gives two tabs, so Value 0 and 1 stand for pages 1 and 2.
  auto* tabs = add<TabPanelObject>(cls, "Tabs", {10, 10, 200, 300}, {{"TabDefinition", "One;Two"}},
                                   createTabPanelPane);
  // All three controls lie inside the panel's bounds. TabPanelIndex is 1-based, so index 0 matches
  // no real page and that control stays hidden.
  auto* first = add<RangeControlObject>(builtinClass("Slider"), "First", {60, 30, 90, 230},
                                        {{"TabPanelIndex", "1"}, {"Maximum", "10"}}, createSliderPane);
  auto* second = add<ProgressBarObject>(builtinClass("ProgressBar"), "Second", {60, 30, 80, 230},
                                        {{"TabPanelIndex", "2"}, {"Maximum", "10"}}, createProgressPane);
  auto* none = add<StaticTextObject>(builtinClass("StaticText"), "None", {120, 30, 140, 230},
                                     {{"TabPanelIndex", "0"}, {"Text", "no page"}}, createDrawnPane);
  // Applies the current page (page 1), showing First and hiding Second and None.
  showTabPages(window);
  EXPECT_TRUE(IsWindowVisible(hwnd(first)));
  EXPECT_FALSE(IsWindowVisible(hwnd(second)));
  // A drawn pane has no control HWND of its own here, so its pane's native handle is checked
  // instead.
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(none->control.pane->native)));
  // Change will report whether Second is visible at the moment it is raised.
  watchedOnChange = hwnd(second);
  HWND h = hwnd(tabs);
  RECT r{};
  // Index 1 is the second tab, "Two"; the click goes to the centre of its rectangle.
  ASSERT_TRUE(SendMessageA(h, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // A real press and release lets the tab control raise its own selection change, which travels
  // through the pane tree to the TabPane.
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(h, WM_LBUTTONUP, 0, at);
  // Value is 1 and Second is already visible, so the pages switch before Change runs.
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1 shown"}));
  EXPECT_FALSE(IsWindowVisible(hwnd(first)));
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(none->control.pane->native)));
  // Setting Value from code raises Change as well; the first page is shown again and Second is
  // hidden by the time Change runs.
  tabPanelValueSetter(tabs, 0, 0);
  EXPECT_EQ(SendMessageA(h, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(heard.back(), "Change 0 hidden");
  EXPECT_TRUE(IsWindowVisible(hwnd(first)));
}

// All thirteen controls of the family in one dialog, for looking at.
TEST_F(NativeRanges, Screenshot) {
  // The test runs only when the environment names an output file.
  const char* file = std::getenv("ZV_SCREENSHOT");
  if (!file) GTEST_SKIP() << "set ZV_SCREENSHOT to a file name";
  // Builds a button-like control directly with its caption and no text properties, then makes its
  // pane.
  auto button = [&](const char* cls, const char* name, const char* caption, Rect16 r, void (*create)(Object*)) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(builtinClass(cls)));
    c->name = stringFromText(name);
    c->window = window;
    c->bounds = r;
    c->visible = c->enabled = 1;
    // Every button keeps its caption first after the control's fields.
    reinterpret_cast<PushButtonObject*>(c)->caption = stringFromText(caption);
    collectionAdd(window->controls, &c->header, c->name);
    unlockObject(&c->header);
    create(&c->header);
    return c;
  };
  button("GroupBox", "Options", "Options", {10, 10, 110, 200}, createGroupBoxPane);
  auto* fast = button("RadioButton", "Fast", "&Fast", {30, 20, 50, 190}, createRadioButtonPane);
  button("RadioButton", "Careful", "Careful", {55, 20, 75, 190}, createRadioButtonPane);
  auto* wrap = button("CheckBox", "Wrap", "&Wrap lines", {80, 20, 100, 190}, createCheckBoxPane);
  // The radio, check and default states are set after their panes exist.
  radioValueSetter(reinterpret_cast<RadioButtonObject*>(fast), 0, 1);
  checkBoxValueSetter(reinterpret_cast<CheckBoxObject*>(wrap), 0, 1);
  auto* ok = button("PushButton", "OK", "&OK", {360, 480, 384, 580}, createPushButtonPane);
  button("PushButton", "Cancel", "Cancel", {360, 370, 384, 470}, createPushButtonPane);
  pushButtonDefaultSetter(reinterpret_cast<PushButtonObject*>(ok), 0, 1);

  // The '&' in "&Advanced" gives that tab a keyboard mnemonic.
  add<TabPanelObject>(builtinClass("TabPanel"), "Tabs", {10, 210, 190, 590}, {{"TabDefinition", "General;&Advanced"}},
                      createTabPanelPane);
  add<RangeControlObject>(builtinClass("Slider"), "Level", {45, 230, 75, 470},
                          {{"TabPanelIndex", "1"}, {"Maximum", "10"}, {"Value", "7"}, {"PageStep", "2"}},
                          createSliderPane);
  add<StaticTextObject>(builtinClass("StaticText"), "LevelLabel", {50, 480, 70, 580},
                        {{"TabPanelIndex", "1"}, {"Text", "Level 7"}, {"Bold", "True"}}, createDrawnPane);
  add<ProgressBarObject>(builtinClass("ProgressBar"), "Done", {90, 230, 110, 570},
                         {{"TabPanelIndex", "1"}, {"Maximum", "100"}, {"Value", "65"}}, createProgressPane);
  add<StaticTextObject>(builtinClass("StaticText"), "Hidden", {130, 230, 150, 570},
                        {{"TabPanelIndex", "2"}, {"Text", "only on the second page"}}, createDrawnPane);
  // Runs after the page controls are added; every control added afterwards lies outside the
  // panel's bounds, so page switching never touches them.
  showTabPages(window);

  add<RangeControlObject>(builtinClass("ScrollBar"), "Across", {200, 10, 217, 590},
                          {{"Maximum", "100"}, {"Value", "30"}, {"PageStep", "10"}}, createScrollBarPane);
  add<StaticTextObject>(builtinClass("StaticText"), "Note", {230, 10, 300, 200},
                        {{"Text", "A static text that wraps over several lines, centred"},
                         {"MultiLine", "True"},
                         {"TextAlign", "1"},
                         {"TextColor", "128"},
                         {"TextFont", "Helvetica"},
                         {"TextSize", "13"}},
                        createDrawnPane);
  add<RectangleObject>(builtinClass("Rectangle"), "Box", {230, 210, 300, 300},
                       {{"FillColor", "16776960"}, {"BorderWidth", "3"}, {"TopLeftColor", "16711680"},
                        {"BottomRightColor", "128"}},
                       createDrawnPane);
  add<OvalObject>(builtinClass("Oval"), "Ring", {230, 310, 300, 400},
                  {{"FillColor", "11206570"}, {"BorderWidth", "2"}, {"BorderColor", "32768"}}, createDrawnPane);
  add<RoundRectangleObject>(builtinClass("RoundRectangle"), "Rounded", {230, 410, 300, 500},
                            {{"FillColor", "11197951"}, {"BorderWidth", "2"}, {"BorderColor", "255"},
                             {"OvalWidth", "20"}, {"OvalHeight", "20"}},
                            createDrawnPane);
  // A Line takes its geometry from X1, Y1, X2 and Y2, so its bounds are left empty.
  add<LineObject>(builtinClass("Line"), "Slash", {},
                  {{"X1", "510"}, {"Y1", "235"}, {"X2", "585"}, {"Y2", "295"}, {"BorderWidth", "3"},
                   {"LineColor", "16711680"}},
                  createDrawnPane);
  // The range 4..4 is empty, so this bar is shown disabled.
  add<RangeControlObject>(builtinClass("ScrollBar"), "Empty", {320, 10, 337, 300}, {{"Minimum", "4"}, {"Maximum", "4"}},
                          createScrollBarPane);

  UpdateWindow(top());
  // Messages are dispatched until 500 ms pass with no input, so all painting is done before the
  // screen is captured.
  while (MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_ALLINPUT) != WAIT_TIMEOUT) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  EXPECT_TRUE(saveScreen(file));
}

}  // namespace
}  // namespace zv
