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

std::vector<std::string> heard;
HWND watchedOnChange;  // its visibility is recorded with each Change

extern "C" uint32_t rangeValueChanged(Object* o) {
  heard.push_back("ValueChanged " + std::to_string(reinterpret_cast<RangeControlObject*>(o)->value));
  return 0;
}
extern "C" uint32_t tabsChange(Object* o) {
  heard.push_back("Change " + std::to_string(reinterpret_cast<TabPanelObject*>(o)->value) +
                  (watchedOnChange && IsWindowVisible(watchedOnChange) ? " shown" : " hidden"));
  return 0;
}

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
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    installClassTables({objectClasses(), valueClasses(), graphicsClasses(), uiClasses(), controlClasses()});
    installWindowProperties();
    installRangeProperties();
    installProgressProperties();
    installTabPanelProperties();
    installDrawnProperties();
    installWin32Windows();
    installGraphicsHooks();
    heard.clear();
    watchedOnChange = nullptr;
    ClassRecord* windowClass = subclass("RangeWindow", "Window", nullptr, nullptr);
    window = reinterpret_cast<WindowObject*>(createObject(windowClass));
    window->title = stringFromText("Ranges");
    window->placement = -1;
    window->bounds = {80, 80, 400, 560};
    window->visible = window->closeBox = 1;
    window->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    ASSERT_NE(openWindow(window), nullptr);
  }
  void TearDown() override {
    if (window->view) window->view->close();
    unlockObject(&window->header);
  }
  // A control of cls with its properties, in the window's collection; the
  // pane is made by the class's own routine.
  template <class T>
  T* add(ClassRecord* cls, const char* name, Rect16 bounds, std::vector<std::pair<const char*, const char*>> props,
         void (*createPane)(Object*)) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(cls));
    c->name = stringFromText(name);
    c->window = window;
    c->bounds = bounds;
    c->visible = c->enabled = 1;
    for (auto& [n, v] : props) EXPECT_TRUE(setPropertyFromText(&c->header, n, v)) << n;
    collectionAdd(window->controls, &c->header, c->name);
    unlockObject(&c->header);
    createPane(&c->header);
    return reinterpret_cast<T*>(c);
  }
  HWND hwnd(void* c) { return static_cast<HWND>(GetControlHWND(static_cast<ControlObject*>(c))); }
  HWND top() { return static_cast<HWND>(window->view->native); }

  WindowObject* window = nullptr;
};

TEST_F(NativeRanges, ASliderFollowsItsKeysAndReportsEachChangeOnce) {
  ClassRecord* cls = subclass("Slider1", "Slider", "ValueChanged", reinterpret_cast<void*>(rangeValueChanged));
  auto* s = add<RangeControlObject>(cls, "Level", {20, 20, 50, 220},
                                    {{"Minimum", "2"}, {"Maximum", "12"}, {"Value", "5"}, {"LineStep", "1"},
                                     {"PageStep", "4"}},
                                    createSliderPane);
  HWND h = hwnd(s);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMIN, 0, 0), 2);
  EXPECT_EQ(SendMessageA(h, TBM_GETRANGEMAX, 0, 0), 12);
  EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 5);
  SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA(h, WM_KEYDOWN, VK_NEXT, 0);
  SendMessageA(h, WM_KEYDOWN, VK_END, 0);
  SendMessageA(h, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 6", "ValueChanged 10", "ValueChanged 12"}));
  heard.clear();
  scrollerPropSetter(s, kRangeValue, -40);
  EXPECT_EQ(SendMessageA(h, TBM_GETPOS, 0, 0), 2);
  scrollerPropSetter(s, kRangeValue, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 2"}));
}

TEST_F(NativeRanges, AScrollBarTakesItsCodesFromTheWindowAndIsDisabledWhenEmpty) {
  ClassRecord* cls = subclass("ScrollBar1", "ScrollBar", "ValueChanged", reinterpret_cast<void*>(rangeValueChanged));
  auto* b = add<RangeControlObject>(cls, "Bar", {100, 20, 118, 320},
                                    {{"Minimum", "0"}, {"Maximum", "20"}, {"Value", "5"}, {"LineStep", "2"},
                                     {"PageStep", "8"}},
                                    createScrollBarPane);
  auto* v = add<RangeControlObject>(cls, "Upright", {130, 340, 300, 358}, {{"Minimum", "3"}, {"Maximum", "3"}},
                                    createScrollBarPane);
  HWND h = hwnd(b);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & SBS_VERT, 0);
  EXPECT_EQ(GetWindowLongA(hwnd(v), GWL_STYLE) & SBS_VERT, SBS_VERT);
  for (int code : {SB_LINEDOWN, SB_PAGEUP, SB_LINEUP, SB_BOTTOM, SB_THUMBTRACK, SB_ENDSCROLL})
    SendMessageA(top(), WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(h));
  SendMessageA(h, WM_KEYDOWN, VK_HOME, 0);  // the bar reports SB_TOP itself
  EXPECT_EQ(heard, (std::vector<std::string>{"ValueChanged 7", "ValueChanged 0", "ValueChanged 20",
                                             "ValueChanged 0"}));
  EXPECT_EQ(GetScrollPos(h, SB_CTL), 0);
  EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_FALSE(IsWindowEnabled(hwnd(v)));
  scrollerPropSetter(v, kRangeMaximum, 9);
  EXPECT_TRUE(IsWindowEnabled(hwnd(v)));
  scrollerPropSetter(b, kRangeMinimum, 20);
  EXPECT_FALSE(IsWindowEnabled(h));
}

TEST_F(NativeRanges, AProgressBarShowsItsValueOutOfItsMaximum) {
  auto* p = add<ProgressBarObject>(builtinClass("ProgressBar"), "Done", {20, 20, 40, 220},
                                   {{"Maximum", "50"}, {"Value", "20"}}, createProgressPane);
  HWND h = hwnd(p);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessageA(h, PBM_GETRANGE, FALSE, 0), 50);
  EXPECT_EQ(SendMessageA(h, PBM_GETPOS, 0, 0), 20);
  progressMaximumSetter(p, 0, 200);
  progressValueSetter(p, 0, 150);
  EXPECT_EQ(SendMessageA(h, PBM_GETRANGE, FALSE, 0), 200);
  EXPECT_EQ(SendMessageA(h, PBM_GETPOS, 0, 0), 150);
  EXPECT_EQ(progressValueGetter(p, 0), 150);
}

TEST_F(NativeRanges, AClickOnATabSwitchesThePagesBeforeChange) {
  ClassRecord* cls = subclass("Tabs1", "TabPanel", "Change", reinterpret_cast<void*>(tabsChange));
  auto* tabs = add<TabPanelObject>(cls, "Tabs", {10, 10, 200, 300}, {{"TabDefinition", "One;Two"}},
                                   createTabPanelPane);
  auto* first = add<RangeControlObject>(builtinClass("Slider"), "First", {60, 30, 90, 230},
                                        {{"TabPanelIndex", "1"}, {"Maximum", "10"}}, createSliderPane);
  auto* second = add<ProgressBarObject>(builtinClass("ProgressBar"), "Second", {60, 30, 80, 230},
                                        {{"TabPanelIndex", "2"}, {"Maximum", "10"}}, createProgressPane);
  auto* none = add<StaticTextObject>(builtinClass("StaticText"), "None", {120, 30, 140, 230},
                                     {{"TabPanelIndex", "0"}, {"Text", "no page"}}, createDrawnPane);
  showTabPages(window);
  EXPECT_TRUE(IsWindowVisible(hwnd(first)));
  EXPECT_FALSE(IsWindowVisible(hwnd(second)));
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(none->control.pane->native)));
  watchedOnChange = hwnd(second);
  HWND h = hwnd(tabs);
  RECT r{};
  ASSERT_TRUE(SendMessageA(h, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(h, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1 shown"}));
  EXPECT_FALSE(IsWindowVisible(hwnd(first)));
  EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(none->control.pane->native)));
  tabPanelValueSetter(tabs, 0, 0);
  EXPECT_EQ(SendMessageA(h, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(heard.back(), "Change 0 hidden");
  EXPECT_TRUE(IsWindowVisible(hwnd(first)));
}

}  // namespace
}  // namespace zv
