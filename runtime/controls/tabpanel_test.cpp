/*
 * Unit tests for the tab panel: splitting labels, which page controls are shown, the order of page
 * switching and Change, Value before and after the pane opens, and tab mnemonics as shortcuts.
 * Each Tabs test builds a window holding a Tabs1 subclass of TabPanel whose Change handler appends
 * a line to heard, marking each watched control as shown (+) or hidden (-). Page controls get
 * SubPanes of the view so their visibility can be read back, and open attaches a FakeTabs before
 * the pages are applied. TearDown closes the view and checks that the live object count is back to
 * what SetUp saw.
 */
#include "controls/tabpanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controlclasses.h"
#include "controls/windowproperties.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/runtimeview.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "ui/windowpane.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Filled by onTabChange and cleared in each SetUp, so a test's expectations see only its own
// Change events.
std::vector<std::string> heard;
std::vector<ControlObject*> watched;

// Change records the page and which watched controls are shown by then.
extern "C" uint32_t onTabChange(Object* o) {
  // value is page − 1, so a switch to the second tab prints "Change 1".
  std::string s = "Change " + std::to_string(reinterpret_cast<TabPanelObject*>(o)->value);
  for (ControlObject* c : watched) s += std::string(" ") + (c->pane->isVisible() ? "+" : "-") + stringCView(c->name);
  heard.push_back(s);
  return 0;
}

class FakeTabs : public TabNative {
 public:
  int32_t current() override { return current_; }
  // An index outside the labels is ignored and the current tab stays, which is what lets setting
  // Value to 7 leave tab 2 selected.
  void select(int32_t i) override {
    if (i >= 0 && i < int32_t(labels.size())) current_ = i;
  }
  void setLabels(const std::vector<std::string>& l) override { labels = l; }
  std::vector<std::string> labels;

 private:
  // -1 until something selects a tab; page() is 0 in that state.
  int32_t current_ = -1;
};

class Tabs : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses(), controlClasses()});
    installWindowProperties();
    installTabPanelProperties();
    heard.clear();
    watched.clear();
    // Taken before anything is created, so TearDown can check that every object made by the test
    // was let go.
    live = liveObjectCount();
    w = reinterpret_cast<WindowObject*>(createObject(builtinClass("Window")));
    w->title = stringFromText("Tabs");
    w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
    view = new RuntimeViewWindow(w, {0, 0, 300, 400}, 8, false);
    ClassRecord* sub = newClassRecord();
    sub->name = stringFromText("Tabs1");
    sub->super = builtinClass("TabPanel");
    // The subclass adds only a handler, so it takes TabPanel's instance size and createObject
    // allocates a whole TabPanelObject.
    sub->instanceSize = sub->super->instanceSize;
    addEventHandler(sub, stringFromText("Change"), 0, reinterpret_cast<void*>(onTabChange));
    tabs = reinterpret_cast<TabPanelObject*>(add(sub, "Tabs", 0, {10, 10, 200, 300}));
    setPropertyFromText(&tabs->control.header, "TabDefinition", "One;Two;Three");
  }
  void TearDown() override {
    setFocus(nullptr);
    if (w->view) w->view->close();
    unlockObject(&w->header);
    EXPECT_EQ(liveObjectCount(), live);
  }
  // The control is added to the window's collection under its name and the test's own lock is
  // dropped right after.
  ControlObject* add(ClassRecord* cls, const char* name, int32_t page, Rect16 r) {
    auto* c = reinterpret_cast<ControlObject*>(createObject(cls));
    c->name = stringFromText(name);
    c->window = w;
    c->bounds = r;
    c->tabPanelIndex = page;
    c->visible = c->enabled = 1;
    collectionAdd(w->controls, &c->header, c->name);
    unlockObject(&c->header);
    return c;
  }
  // A control on a page, with a pane of its own.
  ControlObject* onPage(const char* name, int32_t page, Rect16 r) {
    ControlObject* c = add(builtinClass("RectControl"), name, page, r);
    c->pane = new SubPane(view, page, r);
    c->pane->release();  // the view's; closing the view lets it go
    return c;
  }
  TabPane* open() {
    // The lambda has no captures, so it converts to openTabPanes' function pointer; showTabPages
    // then shows or hides the page controls at the panel's current page.
    TabPane* p = openTabPanes(tabs, view, [](TabPane* inner) { inner->attach(std::make_unique<FakeTabs>()); });
    showTabPages(w);
    return p;
  }

  int32_t live = 0;
  WindowObject* w = nullptr;
  RuntimeViewWindow* view = nullptr;
  TabPanelObject* tabs = nullptr;
};

TEST(TabLabels, SplitAtLinesOrSemicolons) {
  struct Case {
    const char* definition;
    std::vector<std::string> labels;
  } cases[] = {
      {"", {}},
      {"One", {"One"}},
      {"One;Two", {"One", "Two"}},
      {"One\rTwo\r\nThree\nFour", {"One", "Two", "Three", "Four"}},
      {"A;;B", {"A", "", "B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tabLabels(c.definition), c.labels) << c.definition;
}

TEST_F(Tabs, OnlyTheCurrentPageIsShownAndIndexZeroNever) {
  ControlObject* first = onPage("first", 1, {40, 20, 60, 100});
  ControlObject* second = onPage("second", 2, {40, 20, 60, 100});
  // TabPanelIndex 0 and wholly inside the panel: hidden on every page.
  ControlObject* none = onPage("none", 0, {70, 20, 90, 100});
  ControlObject* outside = onPage("outside", 0, {250, 20, 270, 100});
  // Its third coordinate 250 passes the panel's 200, so it belongs to no page and stays shown
  // despite index 2.
  ControlObject* across = onPage("across", 2, {150, 20, 250, 100});  // not wholly inside
  TabPane* p = open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<FakeTabs*>(p->tabNative())->labels, (std::vector<std::string>{"One", "Two", "Three"}));
  // FakeTabs starts with no tab selected, so page 1 means opening selected the first tab from
  // Value 0.
  EXPECT_EQ(p->page(), 1);
  EXPECT_EQ(tabPanelValueGetter(tabs, 0), 0);
  EXPECT_TRUE(first->pane->isVisible());
  EXPECT_FALSE(second->pane->isVisible());
  EXPECT_FALSE(none->pane->isVisible());
  EXPECT_TRUE(outside->pane->isVisible());
  EXPECT_TRUE(across->pane->isVisible());
  EXPECT_TRUE(tabs->control.pane->isVisible()) << "the tab panel is no control of its own pages";
  // Opening shows the first page without raising Change.
  EXPECT_TRUE(heard.empty());
}

TEST_F(Tabs, PagesSwitchBeforeChange) {
  watched = {onPage("first", 1, {40, 20, 60, 100}), onPage("second", 2, {40, 20, 60, 100})};
  TabPane* p = open();
  p->tabNative()->select(1);  // the user's click, then the notification
  // The notification names the pane's native handle as its sender, as the native control would.
  NotifyHeader h{p->native, 0, kTabSelectionChanged};
  p->notify(&h);
  NotifyHeader other{p->native, 0, -552};  // the change about to come: nothing
  p->notify(&other);
  // "-first +second" shows the pages had already switched when the handler ran.
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1 -first +second"}));
  EXPECT_EQ(tabPanelValueGetter(tabs, 0), 1);
}

TEST_F(Tabs, SettingValueIsAChangeLikeTheUsers) {
  watched = {onPage("first", 1, {40, 20, 60, 100}), onPage("third", 3, {40, 20, 60, 100})};
  open();
  tabPanelValueSetter(tabs, 0, 2);
  tabPanelValueSetter(tabs, 0, 2);
  tabPanelValueSetter(tabs, 0, 7);  // no such tab: the current one stays
  // Each set raises Change, even when it repeats the current tab or names one that does not exist.
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 2 -first +third", "Change 2 -first +third",
                                             "Change 2 -first +third"}));
}

TEST_F(Tabs, ValueBeforeThePaneOnlyStoresAndPicksTheFirstPage) {
  // Before openTabPanes there is no pane, so only value is stored.
  tabPanelValueSetter(tabs, 0, 1);
  EXPECT_TRUE(heard.empty());
  ControlObject* second = onPage("second", 2, {40, 20, 60, 100});
  TabPane* p = open();
  // Opening selects the tab from the stored value: 1 gives page 2.
  EXPECT_EQ(p->page(), 2);
  EXPECT_TRUE(second->pane->isVisible());
}

TEST_F(Tabs, ATabShortcutSelectsOnlyAnotherTab) {
  TabPane* p = open();
  ASSERT_NE(shortcutActions().selectTab, nullptr);
  // Returns false for the tab already current and raises nothing.
  EXPECT_FALSE(shortcutActions().selectTab(p, 0)) << "the current tab";
  EXPECT_TRUE(shortcutActions().selectTab(p, 2));
  EXPECT_TRUE(shortcutActions().selectTab(tabs->control.pane, 1)) << "the outer pane stands for the inner";
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 2", "Change 1"}));
}

TEST_F(Tabs, AltAndAMarkedLetterSelectsItsTabUntilThePaneCloses) {
  // "&Two" marks T on tab 1; "T&&hree" is a literal ampersand and marks no letter.
  setPropertyFromText(&tabs->control.header, "TabDefinition", "One;&Two;T&&hree");
  // Its address serves as the native handle the shortcut targets; it is static so the capture-less
  // lambdas can reach it.
  static int nativeTabs;
  TabPane* p = openTabPanes(tabs, view, [](TabPane* inner) {
    inner->native = &nativeTabs;
    inner->attach(std::make_unique<FakeTabs>());
  });
  ASSERT_NE(p, nullptr);
  const Shortcut* s = shortcuts().find("Alt+T");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind(), kShortcutTab);
  // The high 16 bits of kindWord carry the tab index, 1 for "&Two".
  EXPECT_EQ(s->kindWord >> 16, 1u);
  EXPECT_EQ(s->target, reinterpret_cast<uintptr_t>(&nativeTabs));
  EXPECT_EQ(shortcuts().find("Alt+H"), nullptr) << "a doubled ampersand marks nothing";
  static TabPane* paneOfTabs;
  paneOfTabs = p;
  ShortcutActions saved = shortcutActions();
  // Maps the shortcut's target back to this pane; the saved actions are put back before the pane
  // closes.
  shortcutActions().paneOfNative = [](void* n) -> SubPane* { return n == &nativeTabs ? paneOfTabs : nullptr; };
  EXPECT_TRUE(keyboardStep(view, 'T', kModAlt, false));
  EXPECT_EQ(heard, (std::vector<std::string>{"Change 1"}));
  p->setEnabled(false, false);
  // Returns to the first tab, and any Change this raises is cleared, so a working shortcut would
  // have shown "Change 1" again.
  tabPanelValueSetter(tabs, 0, 0);
  heard.clear();
  EXPECT_TRUE(keyboardStep(view, 'T', kModAlt, false));
  EXPECT_TRUE(heard.empty()) << "a disabled tab panel takes no shortcut";
  shortcutActions() = saved;
  setFocus(nullptr);
  tabs->control.pane->close();
  // Closing the outer pane removes the mnemonics its tabs registered.
  EXPECT_EQ(shortcuts().find("Alt+T"), nullptr);
}

}  // namespace
}  // namespace zv
