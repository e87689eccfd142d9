/*
 * Tests the pane tree against a NativePanes fake and a pane subclass that append every call they
 * receive to one shared log. Tests compare that log with the expected order. The fixture installs
 * the fake and an assertion hook, then builds a window with four children, leaving each child held
 * only by its parent. Keyboard tests drive keyboardStep and the shortcut table, and judge them
 * only by the log and the resulting focus pane. TearDown clears focus and capture before closing
 * the window, then restores the previous fake and hook.
 */
#include "ui/pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/shortcuts.h"
#include "ui/windowpane.h"

namespace zv {
namespace {

// Each entry is "<name> <event>"; SetUp clears it, and assertions compare whole sequences, so
// order matters.
std::vector<std::string> log;

class RecordingNative : public NativePanes {
 public:
  void show(void* n, bool v) override { log.push_back(name(n) + (v ? " shown" : " hidden")); }
  void destroy(void* n) override { log.push_back(name(n) + " destroyed"); }
  void setEnabled(void* n, bool e) override { log.push_back(name(n) + (e ? " enabled" : " disabled")); }
  // A pane's native handle is its name string, so entries name the pane; a null handle prints as
  // "(none)".
  static std::string name(void* n) { return n ? static_cast<const char*>(n) : "(none)"; }
};

// A control-like pane that records what it is asked.
class TestPane : public SubPane {
 public:
  TestPane(SubPane* parent, const char* name, Rect16 r, bool focusable = true)
      : SubPane(parent, 0, r), name_(name), focusable_(focusable) {
    // Stores the name as the handle so RecordingNative's entries say which pane was acted on.
    native = const_cast<char*>(name);
  }
  bool mouseDown(int32_t x, int32_t y, uint16_t) override {
    log.push_back(name_ + " down " + std::to_string(x) + "," + std::to_string(y));
    return takesPress;
  }
  bool rightMouseDown(int32_t x, int32_t y, uint16_t m) override {
    log.push_back(name_ + " right");
    // The base call offers the press to this pane's children first; only if none takes it does the
    // pane's own flag decide.
    return SubPane::rightMouseDown(x, y, m) || takesPress;
  }
  void mouseUp(int32_t, int32_t) override { log.push_back(name_ + " up"); }
  // b is built with focusable false, so tab order skips it however enabled or visible it is.
  bool canTakeFocus() override { return focusable_ && enabled && isVisible(); }
  void takeFocus() override { log.push_back(name_ + " takes focus"); }
  void loseFocus() override { log.push_back(name_ + " loses focus"); }
  void tabFocus() override { log.push_back(name_ + " tab"); }
  bool keyDown(int32_t key, int32_t, uint16_t) override {
    log.push_back(name_ + " key " + std::to_string(key));
    return handlesKeys;
  }
  void press() override { log.push_back(name_ + " pressed"); }
  bool wantsReturnKey() override { return wantsReturn; }
  bool acceptsTab() override { return wantsTab; }
  bool takesPress = false, handlesKeys = false, wantsReturn = false, wantsTab = false;

 private:
  std::string name_;
  bool focusable_;
};

class TestWindow : public WindowPane {
 public:
  // The window's own handle prints as "window" in the log.
  explicit TestWindow(int32_t kind = 0) : WindowPane({0, 0, 300, 400}, kind) { native = const_cast<char*>("window"); }
  SubPane* defaultButton() override { return defaultPane; }
  SubPane* cancelButton() override { return cancelPane; }
  bool keyDown(int32_t key, int32_t, uint16_t) override {
    log.push_back("window key " + std::to_string(key));
    return handlesKeys;
  }
  SubPane* defaultPane = nullptr;
  SubPane* cancelPane = nullptr;
  bool handlesKeys = false;
};

std::vector<std::string> reports;
// Records each failed assertion as "file:line", which the deletion test matches against values
// such as "SubPane:265".
void capture(int, int, const char* file, int line) { reports.push_back(std::string(file) + ":" + std::to_string(line)); }

class Panes : public ::testing::Test {
 protected:
  void SetUp() override {
    log.clear();
    reports.clear();
    // The old fake and hook are kept so TearDown can reinstall them.
    old = setNativePanes(&native);
    oldHook = setAssertionHook(capture);
    shortcuts().clear();
    w = new TestWindow;
    a = new TestPane(w, "a", {10, 10, 30, 100});
    b = new TestPane(w, "b", {40, 10, 60, 100}, false);
    c = new TestPane(w, "c", {70, 10, 90, 100});
    d = new TestPane(w, "d", {20, 50, 80, 150});  // over a and c
    // Each pane starts with its creator's reference plus the parent's; dropping the creator's
    // leaves the window as sole owner, so closing the window frees them.
    for (SubPane* p : {static_cast<SubPane*>(a), static_cast<SubPane*>(b), static_cast<SubPane*>(c),
                       static_cast<SubPane*>(d)})
      p->release();  // the parent's reference keeps them
  }
  void TearDown() override {
    // Focus and capture are cleared first, so closing the window does not depend on what a test
    // left behind.
    setFocus(nullptr);
    endTracking();
    w->close();
    w->release();
    shortcuts().clear();
    setNativePanes(old);
    setAssertionHook(oldHook);
  }
  RecordingNative native;
  NativePanes* old = nullptr;
  AssertionHook oldHook = nullptr;
  TestWindow* w = nullptr;
  TestPane *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(Panes, ChildrenKeepCreationOrderAndHitTestingFindsTheTopmostVisible) {
  EXPECT_EQ(w->firstChild, a);
  EXPECT_EQ(w->lastChild(), d);
  EXPECT_EQ(c->root(), w);
  // (60,25) lies inside both a and d, and d wins because it was created last.
  EXPECT_EQ(w->childAt(60, 25), d);
  EXPECT_EQ(w->childAt(20, 25), a);
  d->setVisible(false);
  EXPECT_EQ(w->childAt(60, 25), a);
  // The flag is reset directly, bypassing setVisible, so only the shown flag hides d in the next
  // check.
  d->visible = true;
  d->setShown(false);  // on another tab page: hidden all the same
  EXPECT_EQ(w->childAt(60, 25), a);
  EXPECT_EQ(w->childAt(200, 200), nullptr);
  EXPECT_EQ(findWindowPane(w->native), w);
  EXPECT_EQ(findWindowPane(nullptr), nullptr);
}

TEST_F(Panes, ARightPressGoesToTheTopmostChildUnderItUntilOneTakesIt) {
  a->takesPress = true;
  // At (60,25) d is asked first and declines, then a takes the press; b and c are not under the
  // point, so they never appear.
  EXPECT_TRUE(w->rightMouseDown(60, 25, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"d right", "a right"}));
}

TEST_F(Panes, HidingOrDisablingTheFocusPaneLetsTheFocusGo) {
  setFocus(a);
  EXPECT_EQ(focusPane(), a);
  // The first read reports the change and clears the flag, so the second read is false.
  EXPECT_TRUE(takeFocusChanged());
  EXPECT_FALSE(takeFocusChanged());
  a->setVisible(false);
  EXPECT_EQ(focusPane(), nullptr);
  setFocus(c);
  c->setState(kStateDisable);
  EXPECT_EQ(focusPane(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a takes focus", "a loses focus", "a hidden", "c takes focus",
                                           "c loses focus", "c disabled"}));
  log.clear();
  // a is already hidden, so the same call again must not reach the fake.
  a->setVisible(false);  // no change: the native window is left alone
  EXPECT_TRUE(log.empty());
}

TEST_F(Panes, SetStateReachesEveryChildFirst) {
  w->setState(kStateHide);
  // Every child logs before the window, because setState handles children first.
  EXPECT_EQ(log, (std::vector<std::string>{"a hidden", "b hidden", "c hidden", "d hidden", "window hidden"}));
}

TEST_F(Panes, TabAndShiftTabWrapAmongThePanesThatCanTakeTheFocus) {
  // a, c and d can take the focus; b cannot.
  struct Step {
    uint16_t modifiers;
    SubPane* expected;
  };
  setFocus(a);
  // Tab wraps a, c, d, a; with Shift the order reverses; b never receives the focus.
  for (Step s : {Step{0, c}, Step{0, d}, Step{0, a}, Step{kModShift, d}, Step{kModShift, c}, Step{kModShift, a}}) {
    EXPECT_TRUE(keyboardStep(w, 9, s.modifiers, false));
    EXPECT_EQ(focusPane(), s.expected);
  }
  log.clear();
  setFocus(d);
  log.clear();
  EXPECT_TRUE(keyboardStep(w, 9, 0, false));
  // The key goes first to the focus pane, then the window; the next pane gets tabFocus before the
  // focus moves from d to a.
  EXPECT_EQ(log, (std::vector<std::string>{"d key 9", "window key 9", "a tab", "d loses focus", "a takes focus"}));
  EXPECT_FALSE(keyboardStep(w, 9, kModControl, false));  // Ctrl+Tab is left to the system
}

TEST_F(Panes, TabInARichEditThatAcceptsTabsIsLeftToTheControl) {
  setFocus(a);
  a->wantsTab = true;
  // The last argument marks the focus pane as a rich edit, so the Tab stays with the control and
  // the focus stays put.
  EXPECT_FALSE(keyboardStep(w, 9, 0, true));
  EXPECT_EQ(focusPane(), a);
  EXPECT_TRUE(keyboardStep(w, 9, kModShift, true));  // Shift+Tab still moves on
  EXPECT_EQ(focusPane(), d);
  EXPECT_TRUE(keyboardStep(w, 9, 0, false));  // not a rich edit: moves on
}

TEST_F(Panes, EnterPressesTheDefaultButtonUnhandledAndEscTheCancelButtonHandled) {
  w->defaultPane = b;
  w->cancelPane = c;
  setFocus(a);
  log.clear();
  // Enter presses the default button but still reports the key as unhandled.
  EXPECT_FALSE(keyboardStep(w, 13, 0, false));
  EXPECT_EQ(log.back(), "b pressed");
  a->wantsReturn = true;
  // A focus pane that wants Return is pressed itself instead of the default button.
  EXPECT_FALSE(keyboardStep(w, 13, 0, false));
  EXPECT_EQ(log.back(), "a pressed");
  EXPECT_TRUE(keyboardStep(w, 27, 0, false));
  EXPECT_EQ(log.back(), "c pressed");
  w->cancelPane = nullptr;
  // With no cancel button, Esc is unhandled.
  EXPECT_FALSE(keyboardStep(w, 27, 0, false));
  // A key that the window takes presses nothing.
  w->handlesKeys = true;
  log.clear();
  EXPECT_TRUE(keyboardStep(w, 13, 0, false));
  // When the window handles the key, nothing is pressed and only the two key entries appear.
  EXPECT_EQ(log, (std::vector<std::string>{"a key 13", "window key 13"}));
}

TEST_F(Panes, TheFocusPaneHearsTheKeyFirstAndALoneModifierReachesNeither) {
  setFocus(a);
  a->handlesKeys = true;
  log.clear();
  EXPECT_TRUE(keyboardStep(w, 'K', 0, false));
  // The focus pane handled the key, so the window never hears it.
  EXPECT_EQ(log, (std::vector<std::string>{"a key 75"}));
  log.clear();
  EXPECT_FALSE(keyboardStep(w, 16, kModShift, false));
  EXPECT_EQ(log, (std::vector<std::string>{"window key 16"}));
  // The window as focus pane is asked once.
  setFocus(w);
  log.clear();
  EXPECT_FALSE(keyboardStep(w, 'K', 0, false));
  // When the window itself has focus, it gets the key only once.
  EXPECT_EQ(log, (std::vector<std::string>{"window key 75"}));
}

uint32_t lastCommand;

TEST_F(Panes, ShortcutsActOnTheirTargetBeforeAnyPaneHearsTheKey) {
  // Actions are capture-less lambdas, so the target and the last command live in a static and a
  // global.
  shortcutActions().runMenuCommand = [](uint32_t command) { lastCommand = command; };
  static SubPane* nativeTarget;
  nativeTarget = b;
  shortcutActions().paneOfNative = [](void*) { return nativeTarget; };
  shortcuts().add(1005, kShortcutMenu, "Ctrl+S");
  // A pane shortcut is keyed by the pane's address.
  shortcuts().add(uintptr_t(c), kShortcutPane, "Alt+C");
  shortcuts().add(0x1234, kShortcutControl, "Alt+B");
  setFocus(a);
  log.clear();
  EXPECT_TRUE(keyboardStep(w, 'S', kModControl, false));
  EXPECT_EQ(lastCommand, 1005u);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(keyboardStep(w, 'C', kModAlt, false));
  // A pane shortcut simulates a press at 0,0 and its release on the target pane.
  EXPECT_EQ(log, (std::vector<std::string>{"c down 0,0", "c up"}));
  log.clear();
  EXPECT_TRUE(keyboardStep(w, 'B', kModAlt, false));
  // A control shortcut finds its pane through paneOfNative, which here always returns b. The focus
  // moves to b before it is pressed.
  EXPECT_EQ(log, (std::vector<std::string>{"a loses focus", "b takes focus", "b pressed"}));
  b->setEnabled(false, false);
  log.clear();
  // For a disabled button the shortcut still counts as handled, but the log stays empty.
  EXPECT_TRUE(keyboardStep(w, 'B', kModAlt, false));  // a disabled button: handled, nothing pressed
  EXPECT_EQ(log, (std::vector<std::string>{}));
  // The number pad's 3 is no letter C.
  lastCommand = 0;
  shortcuts().add(1006, kShortcutMenu, "Ctrl+C");
  // Code 99 with Ctrl does not match the Ctrl+C entry, so no menu command runs.
  EXPECT_FALSE(keyboardStep(w, 99, kModControl, false));
  EXPECT_EQ(lastCommand, 0u);
  // Reset so the static lambdas cannot fire in later tests.
  shortcutActions() = {};
}

TEST_F(Panes, ActivationFocusesTheRememberedPaneElseTheFirstFocusableElseTheWindow) {
  // With no remembered pane, the first focusable child, a, gets the focus.
  w->activate();
  EXPECT_EQ(focusPane(), a);
  setFocus(c);
  // Deactivation gives up the focus; the next activation gives it back to c.
  w->deactivate();
  EXPECT_EQ(focusPane(), nullptr);
  EXPECT_FALSE(w->active);
  w->activate();
  EXPECT_EQ(focusPane(), c);
  TestWindow* empty = new TestWindow(0);
  empty->activate();
  // A window with no focusable child takes the focus itself.
  EXPECT_EQ(focusPane(), empty);
  setFocus(nullptr);
  TestWindow* floating = new TestWindow(1);
  (new TestPane(floating, "f", {0, 0, 10, 10}))->release();
  floating->activate();
  EXPECT_EQ(focusPane(), nullptr);  // floating windows take no focus
  EXPECT_TRUE(floating->active);
  for (TestWindow* x : {empty, floating}) {
    x->close();
    x->release();
  }
}

TEST_F(Panes, ClosingClosesChildrenFirstAndLetsGoOfFocusAndCapture) {
  setFocus(c);
  beginTracking(w);
  log.clear();
  w->close();
  // Children are destroyed in creation order before the window, and c loses the focus inside its
  // own close, before its handle is destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"a destroyed", "b destroyed", "c loses focus", "c destroyed", "d destroyed",
                                           "window destroyed"}));
  EXPECT_EQ(focusPane(), nullptr);
  EXPECT_EQ(capturePane(), nullptr);
  EXPECT_EQ(w->firstChild, nullptr);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Panes, DeletingAPaneStillInUseIsAnInternalError) {
  struct Case {
    void (*arrange)(SubPane*);
    const char* report;
  } cases[] = {
      {[](SubPane* p) { setFocus(p); }, "SubPane:265"},
      {[](SubPane* p) { drawingPane() = p; }, "SubPane:266"},
      {[](SubPane* p) { p->helpers = 1; }, "SubPane:267"},
  };
  for (const Case& k : cases) {
    reports.clear();
    // Without a parent the count is 1, so the release below deletes the pane at once and runs the
    // destructor's checks.
    auto* p = new TestPane(nullptr, "loose", {0, 0, 5, 5});
    k.arrange(p);
    p->release();
    EXPECT_EQ(reports, (std::vector<std::string>{k.report}));
  }
  // After each assertion the destructor cleared the global pointer, so neither one is left
  // dangling.
  EXPECT_EQ(focusPane(), nullptr);
  EXPECT_EQ(drawingPane(), nullptr);
}

TEST_F(Panes, NamedAttributesAndBackColour) {
  w->addNamedAttribute("RuntimeViewWindow", 1);
  w->addNamedAttribute("runtimeviewwindow", 7);
  // Names compare without regard to letter case, and a second add under the same name replaces the
  // value.
  EXPECT_EQ(w->findNamedAttribute("RUNTIMEVIEWWINDOW"), 7);
  EXPECT_EQ(w->findNamedAttribute("Other", -1), -1);
  // The first and third bytes swap: 0x00112233 becomes 0x00332211.
  EXPECT_EQ(colorRef(0x00112233), 0x00332211u);
  w->setBackColor(0xFF0000);
  EXPECT_TRUE(w->hasBackColor());
  EXPECT_EQ(w->backColorRef(), 0x0000FFu);
  w->clearBackColor();
  EXPECT_FALSE(w->hasBackColor());
}

}  // namespace
}  // namespace zv
