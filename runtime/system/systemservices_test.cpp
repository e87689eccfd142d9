/*
 * Checks the system services against FakeDesktop, whose answers each test sets and which records
 * every async key it is asked about. The fixture installs the class tables, swaps in the fake,
 * clears the kept lists and counts live objects once the Keyboard and System objects exist.
 * TearDown then demands that each test gave back every reference it took. Plain tests cover the
 * key-code mapping, the message box hooks and the URL filter.
 */
#include "system/systemservices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "system/desktop.h"
#include "system/keycodes.h"
#include "system/systemclasses.h"
#include "system/systemhooks.h"
#include "system/url.h"
#include "values/valueclasses.h"

namespace {

// A desktop whose answers the test sets, and which remembers the keys asked for.
class FakeDesktop : public zv::Desktop {
 public:
  std::vector<zv::ScreenArea> monitorList;
  zv::ScreenArea primary{0, 0, 1024, 768, 24};
  // getScreenCount reads only this, never monitorList.
  int32_t count = 0;
  std::vector<std::string> fonts;
  // Counts fontNames calls, so a test can see that the font list is read once.
  int fontCalls = 0;
  std::map<int32_t, bool> down, asyncDown;
  // Every key asyncKeyDown was asked about, in order, to show that unmapped codes never reach the
  // desktop.
  std::vector<int32_t> asked;
  int32_t x = 0, y = 0;
  bool button = false;

  std::vector<zv::ScreenArea> monitors() override { return monitorList; }
  zv::ScreenArea primaryScreen() override { return primary; }
  int32_t monitorCount() override { return count; }
  std::vector<std::string> fontNames() override {
    ++fontCalls;
    return fonts;
  }
  // std::map::operator[] inserts false for a key never set, so unset keys read as up.
  bool keyDown(int32_t vk) override { return down[vk]; }
  bool asyncKeyDown(int32_t vk) override {
    asked.push_back(vk);
    return asyncDown[vk];
  }
  void mousePosition(int32_t& px, int32_t& py) override { px = x, py = y; }
  bool primaryButtonDown() override { return button; }
};

class SystemServices : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::installClassTables({zv::objectClasses(), zv::valueClasses(), zv::systemClasses()});
    before_ = zv::setDesktop(&fake);
    // Drops lists that an earlier test built, so each test builds its screens from its own fake.
    zv::forgetSystemLists();
    // The keyboard and system objects live for the process: made before counting.
    zv::unlockObject(getKeyboardObject());
    // Making both singletons before live_ is taken keeps their one-time creation out of the leak
    // count; the unlocks give back the reference each getter just added.
    zv::unlockObject(getSystemObject());
    live_ = zv::liveObjectCount();
  }
  void TearDown() override {
    // Drops the list's references to the screens before counting, so screens built during the test
    // do not count as leaks.
    zv::forgetSystemLists();
    EXPECT_EQ(zv::liveObjectCount(), live_) << "objects left alive";
    zv::setDesktop(before_);
    // The modifier bits are file-level state in the services, so resetting them keeps one test's
    // bits out of the next.
    zv::setEventModifiers(0);
  }
  FakeDesktop fake;

 private:
  zv::Desktop* before_ = nullptr;
  int32_t live_ = 0;
};

struct Area {
  int32_t left, top, width, height, depth;
};
// Reads all five getters, then gives back the lock getScreen added, so callers need no unlock of
// their own.
Area areaOf(zv::Object* o) {
  auto* s = reinterpret_cast<zv::ScreenObject*>(o);
  Area a{screenLeftGetter(s, 0), screenTopGetter(s, 0), screenWidthGetter(s, 0), screenHeightGetter(s, 0),
         screenDepthGetter(s, 0)};
  zv::unlockObject(o);
  return a;
}

TEST_F(SystemServices, WithoutMonitorsScreenZeroIsTheDesktopAndScreenOneNil) {
  zv::Object* s = getScreen(0);
  ASSERT_NE(s, nullptr);
  const Area a = areaOf(s);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.top, 0);
  EXPECT_EQ(a.width, 1024);
  EXPECT_EQ(a.height, 768);
  EXPECT_EQ(a.depth, 24);
  // With no monitors only the fallback screen exists, so index 1 is past the end.
  EXPECT_EQ(getScreen(1), nullptr);
  EXPECT_EQ(getScreen(-1), nullptr);
}

// Asking for a screen past the end first must not leave the list empty for
// good: screen 0 is still the desktop afterwards.
TEST_F(SystemServices, TheFallbackScreenIsBuiltWhicheverIndexComesFirst) {
  EXPECT_EQ(getScreen(1), nullptr);
  zv::Object* s = getScreen(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(areaOf(s).width, 1024);
}

TEST_F(SystemServices, MonitorsBecomeScreensInTheSystemsOrderAndAreKept) {
  // Second monitor: left 800 and top -100, so getScreen(1) returning it shows that the list keeps
  // the system's order.
  fake.monitorList = {{0, 0, 800, 600, 32}, {800, -100, 1280, 1024, 16}};
  zv::Object* first = getScreen(1);
  ASSERT_NE(first, nullptr);
  const Area a = areaOf(first);
  EXPECT_EQ(a.left, 800);
  EXPECT_EQ(a.top, -100);
  EXPECT_EQ(a.height, 1024);
  EXPECT_EQ(a.depth, 16);
  fake.monitorList.clear();  // the list is not rebuilt
  zv::Object* again = getScreen(1);
  // The same pointer comes back, so getScreen hands out the kept object rather than making a new
  // one.
  EXPECT_EQ(again, first);
  zv::unlockObject(again);
  EXPECT_EQ(getScreen(2), nullptr);
}

TEST_F(SystemServices, ScreenCountIsAtLeastOne) {
  fake.count = 0;
  EXPECT_EQ(getScreenCount(), 1);
  fake.count = 3;
  EXPECT_EQ(getScreenCount(), 3);
}

// Global, so that the captureless lambda given to setRaiseHook can record the raised class.
zv::ClassRecord* raised;
TEST_F(SystemServices, FontNamesKeepTheSystemsOrderAndDuplicatesAndAreReadOnce) {
  fake.fonts = {"MS Gothic", "Arial", "Arial"};
  EXPECT_EQ(getFontCount(), 3);
  fake.fonts.push_back("Later");
  // The font added after the first read stays unseen: the count stays 3 and fontNames ran once.
  EXPECT_EQ(getFontCount(), 3);
  EXPECT_EQ(fake.fontCalls, 1);
  for (int32_t i = 0; i < 3; ++i) {
    zv::STRING s = getFontName(i);
    EXPECT_EQ(std::string(zv::stringCView(s)), (std::vector<std::string>{"MS Gothic", "Arial", "Arial"}[size_t(i)]));
    zv::stringUnlock(s);
  }

  raised = nullptr;
  zv::setRaiseHook([](zv::ClassRecord* c) { raised = c; });
  EXPECT_EQ(getFontName(getFontCount()), nullptr);
  EXPECT_EQ(raised, zv::builtinClass("OutOfBoundsException"));
  raised = nullptr;
  EXPECT_EQ(getFontName(-1), nullptr);
  EXPECT_EQ(raised, zv::builtinClass("OutOfBoundsException"));
  zv::setRaiseHook(nullptr);
}

TEST(KeyCodes, ClassicCodesAndWindowsKeysInTheUpperHalf) {
  const struct {
    uint32_t code;
    int32_t vk;
  } cases[] = {
      {0, 'A'},       {(0x41 + 1) << 16, 'A'}, {9, 'V'},     {11, 'B'},    {23, '5'},   {24, 0xBB},
      {36, 0x0D},     {42, 0xDC},              {48, 0x09},   {53, 0x1B},   {55, 0x5B},  {62, 0xA3},
      {65, 0x6E},     {71, 0x90},              {76, 0x0D},   {82, 0x60},   {89, 0x67},  {92, 0x69},
      {96, 0x74},     {105, 0x2C},             {111, 0x7B},  {113, 0x13},  {122, 0x70}, {126, 0x26},
      {(0xFF + 1) << 16, 0xFF},
      // no key: unmapped classic codes, an upper half of 0 or 1, keys past 255
      {10, zv::kNoVirtualKey}, {52, zv::kNoVirtualKey},  {127, zv::kNoVirtualKey}, {128, zv::kNoVirtualKey},
      {0xFFFF, zv::kNoVirtualKey}, {1u << 16, zv::kNoVirtualKey}, {0x8000'0000u, zv::kNoVirtualKey},
  };
  // E.g. (0x41 + 1) << 16 has upper half 0x42, which less one names 'A'; 1u << 16 has upper half 1
  // and names no key; 0x80000000 gives 0x7FFF, past 255.
  for (const auto& c : cases) EXPECT_EQ(zv::virtualKeyForCode(c.code), c.vk) << "code " << c.code;
}

TEST_F(SystemServices, AsyncKeyDownAsksForTheMappedKeyAndNeverForAMissingOne) {
  fake.asyncDown['A'] = true;
  EXPECT_TRUE(keyboardAsyncKeyDown(nullptr, 0));
  EXPECT_TRUE(keyboardAsyncKeyDown(nullptr, (0x41 + 1) << 16));
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 1));  // S
  EXPECT_EQ(fake.asked, (std::vector<int32_t>{'A', 'A', 'S'}));
  fake.asked.clear();
  // 200 is past the classic codes and has an upper half of 0, so no key is asked for.
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 200));  // upper half 0
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 10));
  EXPECT_TRUE(fake.asked.empty());
}

TEST_F(SystemServices, ModifierBitsOfTheCurrentEvent) {
  const struct {
    uint16_t state;
    int32_t bit;
    bool set;
  } cases[] = {
      {0x1000, 0x1000, true}, {0x0200, 0x0200, true},  {0x0800, 0x0800, true},  {0x0100, 0x0100, true},
      {0x1000, 0x0200, false}, {0x1B00, 0x0800, true}, {0x0000, 0x1000, false},
      {0x1B00, 0x0001, false},  // no modifier bit
  };
  for (const auto& c : cases) {
    zv::setEventModifiers(c.state);
    // 0x1B00 has the Control, Option, Shift and Command bits all set, so bit 0x0800 reads true.
    EXPECT_EQ(modifierKeyGetter(nullptr, c.bit), c.set) << std::hex << c.state << " " << c.bit;
  }
}

TEST_F(SystemServices, AsyncModifiersReadTheirKeys) {
  const struct {
    int32_t vk, bit;
  } cases[] = {{0x5B, 0x0100}, {0x5C, 0x0100}, {0x10, 0x0200}, {0x12, 0x0800}, {0x11, 0x1000}};
  for (const auto& c : cases) {
    fake.down.clear();
    EXPECT_FALSE(asyncModifierKeyGetter(nullptr, c.bit));
    fake.down[c.vk] = true;
    EXPECT_TRUE(asyncModifierKeyGetter(nullptr, c.bit)) << c.vk;
    // Each key turns on its own modifier bit only; the other three must still read up.
    for (int32_t other : {0x0100, 0x0200, 0x0800, 0x1000}) {
      if (other != c.bit) {
        EXPECT_FALSE(asyncModifierKeyGetter(nullptr, other)) << c.vk << " " << other;
      }
    }
    // 0x0400 is no modifier bit, so it reads false whatever keys are down.
    EXPECT_FALSE(asyncModifierKeyGetter(nullptr, 0x0400));
  }
}

TEST_F(SystemServices, MouseAndCancelKey) {
  fake.x = -5, fake.y = 300, fake.button = true;
  EXPECT_EQ(getMouseX(), -5);
  EXPECT_EQ(getMouseY(), 300);
  EXPECT_TRUE(getMouseDown());
  EXPECT_FALSE(getUserCancelled());
  // getUserCancelled asks asyncKeyDown, not keyDown, so only asyncDown makes Escape count.
  fake.asyncDown[0x1B] = true;
  EXPECT_TRUE(getUserCancelled());
}

TEST_F(SystemServices, GestaltStoresZeroAndAnswersFalse) {
  int32_t result = 1234;
  EXPECT_FALSE(systemGestalt(nullptr, 0x73797376, &result));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(systemGestalt(nullptr, 0, nullptr));
}

TEST_F(SystemServices, KeyboardAndSystemAreSingleObjects) {
  zv::Object* k = getKeyboardObject();
  zv::Object* k2 = getKeyboardObject();
  EXPECT_EQ(k, k2);
  EXPECT_EQ(k->cls, zv::builtinClass("Sys$Keyboard"));
  zv::Object* s = getSystemObject();
  EXPECT_EQ(s, getSystemObject());
  EXPECT_NE(s, k);
  // they live for the process: give back only the references taken here
  zv::unlockObject(k), zv::unlockObject(k2), zv::unlockObject(s), zv::unlockObject(s);
  // refCount stays positive because each getter's slot keeps its own reference beyond those given
  // back above.
  ASSERT_GT(k->refCount, 0);
  ASSERT_GT(s->refCount, 0);
}

TEST(MessageBoxOwner, FirstVisibleWindowElseFrameOrDefaultOwner) {
  int a, b, frame, fallback;
  const struct {
    std::vector<zv::OpenWindow> open;
    bool mdi;
    void* owner;
  } cases[] = {
      {{{&a, false}, {&b, true}}, false, &b},
      {{{&a, true}, {&b, true}}, true, &a},
      {{}, true, &frame},
      {{}, false, &fallback},
      {{{&a, false}, {&b, false}}, false, nullptr},
      {{{&a, false}}, true, nullptr},
  };
  // Case one skips the hidden first window for b; case six gives no owner, not the frame, because
  // a window is open even though it is hidden.
  for (const auto& c : cases)
    EXPECT_EQ(zv::chooseMessageBoxOwner(c.open, c.mdi, &frame, &fallback), c.owner) << c.open.size() << c.mdi;
}

TEST(MessageBoxOwner, TheHooksChooseOwnerAndCaption) {
  static int w;
  // A copy of the hook table, put back at the end so later tests see the hooks as they were.
  zv::SystemHooks saved = zv::systemHooks();
  zv::SystemHooks& h = zv::systemHooks();
  EXPECT_EQ(zv::messageBoxCaption(), "Message");
  h.openWindows = [] { return std::vector<zv::OpenWindow>{{&w, true}}; };
  h.applicationTitle = [] { return std::string("My App"); };
  EXPECT_EQ(zv::messageBoxOwner(), &w);
  // A title alone does not change the caption; the mdi hook must also answer true.
  EXPECT_EQ(zv::messageBoxCaption(), "Message");
  h.mdi = [] { return true; };
  EXPECT_EQ(zv::messageBoxCaption(), "My App");
  h = saved;
}

TEST(ShowUrl, OnlyWebFileTransferAndMailUrlsAreOpened) {
  const struct {
    const char* text;
    bool open;
  } cases[] = {
      {"http://example.com/", true},
      {"HTTPS://example.com/a?b=c", true},
      {"ftp://host/file", true},
      {"mailto:someone@example.com", true},
      {"C:\\Windows\\system32\\calc.exe", false},
      {"calc.exe", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"\\\\server\\share\\run.bat", false},
      {"javascript:alert(1)", false},
      {"http:", false},
      {" http://example.com", false},
      {"http://example.com/\r\nnext", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(zv::isOpenableUrl(c.text), c.open) << c.text;
}

}  // namespace
