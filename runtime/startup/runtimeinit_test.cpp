/*
 * Tests readClassList against images built word by word in a test::Data block that the fixture
 * installs as the image's data block. The fixture installs the built-in classes and captures
 * failed assertions and debug output, restoring the previous hooks in TearDown. Each test creates
 * a fresh block kept in blocks(), so objects and class records made from it stay valid after the
 * test. The cases cover binding and the choice of application class, interface dispatch, size and
 * unknown-class reports, settings and global objects, and damaged tables refused with their exact
 * reasons.
 */
#include "startup/runtimeinit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/assertion.h"
#include "base/platform.h"
#include "objects/builtins.h"
#include "objects/classlist.h"
#include "objects/hooks.h"
#include "objects/imagedata.h"
#include "objects/messages.h"
#include "objects/objectclasses.h"
#include "objects/testimage.h"
#include "startup/projectitems.h"
#include "startup/settings.h"
#include "startup/subsystems.h"

namespace {

using namespace zv;
using test::Data;
using test::blocks;

std::vector<std::string> reports;
// Each report becomes "code file:line"; an empty file name gives, for example, "2 :0".
void capture(int, int code, const char* file, int line) {
  reports.push_back(std::to_string(code) + " " + file + ":" + std::to_string(line));
}
std::string debugText;
void captureDebug(const char* text) { debugText += text; }

// Turns a handler into the 32-bit image word that a method entry names.
uint32_t routine(void (*f)(Object*)) { return uint32_t(reinterpret_cast<uintptr_t>(f)); }

std::vector<std::string> calls;
// Records which class's Open ran, by the nearest class name.
void appOpen(Object* o) { calls.push_back(std::string("Open ") + stringCView(nearestClassName(o->cls))); }

struct ClassList : ::testing::Test {
  void SetUp() override {
    installBuiltinClasses();
    reports.clear();
    calls.clear();
    debugText.clear();
    // Both setters return the previous hook, which TearDown puts back so other tests see the usual
    // behaviour.
    old = setAssertionHook(capture);
    oldDebug = sys::setDebugOutputHook(captureDebug);
  }
  void TearDown() override {
    setAssertionHook(old);
    sys::setDebugOutputHook(oldDebug);
  }
  // A kind-0 descriptor with no lists.
  uint32_t plainClass(uint32_t size, const char* name, int32_t super) {
    // Eleven words: kind 0, size, name literal (0 for none), super index (-1 for none), then seven
    // zeros for the empty lists.
    return d.putAll({0, size, name ? d.literal(name) : 0, uint32_t(super), 0, 0, 0, 0, 0, 0, 0});
  }
  uint32_t list(std::vector<uint32_t> classes, std::vector<uint32_t> items) {
    // The list is a class count and the class addresses, then an item count and the item
    // addresses; the address of the class count is what readClassList receives.
    const uint32_t start = d.at(d.put(uint32_t(classes.size())));
    for (uint32_t c : classes) d.put(c);
    d.put(uint32_t(items.size()));
    for (uint32_t i : items) d.put(i);
    return start;
  }
  bool read(uint32_t classList) {
    // The block's byte length is four per word.
    setImageBlocks(nullptr, 0xFFFFFFFF, d.words.data(), uint32_t(d.words.size() * 4));
    error.clear();
    return readClassList(classList, error);
  }
  // Like an image's data block, it outlives everything made from it: objects
  // and class records of one test stay alive after it.
  Data& d = blocks().emplace_back();
  std::string error;
  AssertionHook old;
  sys::DebugOutputHook oldDebug;
};

TEST_F(ClassList, BindsImageClassesToBuiltinOnesAndPicksTheLastApplicationClass) {
  // A kind-1 descriptor names a built-in class; "window" in lower case still binds to Window.
  const uint32_t application = d.putAll({1, d.literal("Application")});
  const uint32_t window = d.putAll({1, d.literal("window")});
  // Class 2: size 40, super 0 (Application), and one method "Open" bound to appOpen.
  const uint32_t first = d.putAll({0, 40, d.literal("FirstApp"), 0, 0, 0, 0, 0,
                                   1, d.literal("Open"), routine(appOpen), 0, 0, 0});
  const uint32_t main = plainClass(130, "MainWindow", 1);
  // SecondApp's super is class 2, so it reaches Application through FirstApp and inherits its Open
  // handler.
  const uint32_t second = d.putAll({0, 44, d.literal("SecondApp"), 2, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(read(list({application, window, first, main, second}, {}))) << error;
  EXPECT_EQ(imageClass(0), findClass("Application"));
  EXPECT_EQ(imageClass(1), findClass("Window"));
  EXPECT_EQ(imageClass(3)->super, findClass("Window"));
  EXPECT_EQ(imageClass(4)->super, imageClass(2));
  // The highest-numbered class with Application among its ancestors.
  Object* app = applicationObject();
  // Both FirstApp and SecondApp descend from Application; the higher number, 4, wins.
  EXPECT_EQ(app->cls, imageClass(4));
  EXPECT_EQ(findEventHandler(app, events::Application_Open), reinterpret_cast<void*>(appOpen));
  const int32_t held = app->refCount;
  EXPECT_EQ(getAppObject(), app);  // App: the caller's own reference
  EXPECT_EQ(app->refCount, held + 1);
  RuntimeUnlockObject(app);
  Object* w = RuntimeNewObject(3);
  // RuntimeObjectIsa takes an image class number: MainWindow is a Window (1) but not an
  // Application (0), and null or an unknown number gives false.
  EXPECT_TRUE(RuntimeObjectIsa(w, 1));
  EXPECT_FALSE(RuntimeObjectIsa(w, 0));
  EXPECT_FALSE(RuntimeObjectIsa(nullptr, 1));
  EXPECT_FALSE(RuntimeObjectIsa(w, 99));
  RuntimeUnlockObject(w);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(debugText, "");
}

TEST_F(ClassList, InterfacesGetDispatchTablesFromTheNearestMethod) {
  static char speakA, speakB, walkA;
  auto r = [](char* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); };
  // The interface declares two method names, Speak and Walk, which become slots 1 and 2.
  const uint32_t iface = d.putAll({0, 24, d.literal("Animal"), uint32_t(-1), 0, 1, 0,
                                   2, d.literal("Speak"), d.literal("Walk"), 0, 0, 0});
  // Base implements interface 0 with methods whose names differ from the interface's only in case
  // ("walk").
  const uint32_t base = d.putAll({0, 24, d.literal("Base"), uint32_t(-1), 0, 0, 1, 0,
                                  2, d.literal("walk"), r(&walkA), d.literal("Speak"), r(&speakA), 0, 0, 0});
  // Derived overrides Speak as "SPEAK", yet the table stays Base's because Base is the class that
  // implements the interface.
  const uint32_t derived = d.putAll({0, 24, d.literal("Derived"), 1, 0, 0, 0,
                                     1, d.literal("SPEAK"), r(&speakB), 0, 0, 0});
  ASSERT_TRUE(read(list({iface, base, derived}, {}))) << error;
  Object* o = RuntimeNewObject(2);
  EXPECT_TRUE(RuntimeObjectIsa(o, 0));
  EXPECT_EQ(FindInterfaceVTableCode(o, 1, 0), &speakA);  // Base implements it: Base's table
  EXPECT_EQ(FindInterfaceVTableCode(o, 2, 0), &walkA);
  // Slot 3 lies past the interface's two methods.
  EXPECT_EQ(FindInterfaceVTableCode(o, 3, 0), nullptr);
  EXPECT_EQ(FindInterfaceVTableCode(o, 1, 1), nullptr);  // not an interface it implements
  RuntimeUnlockObject(o);
}

TEST_F(ClassList, AClassSmallerThanItsSuperIsReportedAndStartUpGoesOn) {
  const uint32_t window = d.putAll({1, d.literal("Window")});
  ASSERT_TRUE(read(list({window, plainClass(100, "Tiny", 0)}, {}))) << error;
  // The built-in Window is 120 bytes, so Tiny's declared 100 is reported through debug output and
  // start-up still succeeds.
  EXPECT_EQ(debugText,
            "!!! RuntimeInit -- Bad class object size\n\tClass Name: Tiny\n\tClass Size: 100\n"
            "\tSuper Name: Window\n\tSuper Size: 120\n");
  Object* o = RuntimeNewObject(1);
  // Writing byte 119 relies on the object being given the Window's 120 bytes, not the declared
  // 100.
  reinterpret_cast<char*>(o)[119] = 7;  // storage for the window's own fields
  RuntimeUnlockObject(o);
}

TEST_F(ClassList, UnknownProvidedClassesAndItemKindsAreFailedAssertions) {
  const uint32_t ghost = d.putAll({1, d.literal("NoSuchClass")});
  const uint32_t badItem = d.putAll({11, 0});
  ASSERT_TRUE(read(list({ghost}, {badItem, 0}))) << error;
  EXPECT_EQ(imageClass(0), nullptr);
  // Code 2 is for the unknown provided class and code 3 for item kind 11; the item address 0 is an
  // empty slot and reports nothing.
  EXPECT_EQ(reports, (std::vector<std::string>{"2 :0", "3 :0"}));
  reports.clear();
  // Class 0 has no record and -1 is out of range; each gives null with one report.
  EXPECT_EQ(RuntimeNewObject(0), nullptr);
  EXPECT_EQ(RuntimeNewObject(-1), nullptr);
  EXPECT_EQ(reports, (std::vector<std::string>(2, "4 RuntimeMain:1118")));
  EXPECT_EQ(RuntimeProjectObject(0), nullptr);
  EXPECT_EQ(RuntimeProjectObject(1), nullptr);
  // Project objects are numbered from 1: item 1 is the refused kind, item 2 the empty slot.
  EXPECT_EQ(RuntimeProjectObject(2), nullptr);  // address 0: an empty slot
  EXPECT_EQ(RuntimeProjectObject(3), nullptr);  // past the table
  EXPECT_EQ(RuntimePictureReference(-5), nullptr);
}

// Settings: big-endian words, one-byte counts, counted texts.
std::vector<uint8_t> settingsStream(bool mdi, std::vector<std::string> messages) {
  // Type code 7, then the big-endian words 0x00000102 and 13 (the language), then a file type
  // count of 1 followed by one file type.
  std::vector<uint8_t> s = {7, 0, 0, 1, 2, 0, 0, 0, 13, 1};
  for (const char* t : {"text", "R*ch", "TEXT", ".txt"}) {
    s.push_back(uint8_t(std::strlen(t)));
    s.insert(s.end(), t, t + std::strlen(t));
  }
  s.push_back(uint8_t(messages.size()));
  for (auto& m : messages) {
    s.push_back(uint8_t(m.size()));
    s.insert(s.end(), m.begin(), m.end());
  }
  s.push_back(mdi);
  s.push_back(5);
  s.insert(s.end(), {'T', 'i', 't', 'l', 'e'});
  return s;
}

// Returns the address of a kind-4 item: a link to a two-node chain, the declared stream length,
// then the stream itself.
uint32_t settingsItem(Data& d, const std::vector<uint8_t>& stream, uint32_t declaredLength) {
  const uint32_t node2 = d.putAll({0, 0, 0});
  const uint32_t node1 = d.putAll({node2, 0, 0});
  const size_t item = d.put(4);
  d.put(node1);
  d.put(declaredLength);
  for (size_t i = 0; i < stream.size(); i += 4) {
    uint32_t w = 0;
    // Bytes are copied in memory order, four per word, so the stream appears byte for byte in the
    // block; the last word is zero-padded.
    std::memcpy(&w, stream.data() + i, std::min<size_t>(4, stream.size() - i));
    d.put(w);
  }
  return d.at(item);
}

TEST_F(ClassList, SettingsAndGlobalObjects) {
  const uint32_t app = d.putAll({1, d.literal("Application")});
  const uint32_t plain = plainClass(32, "Helper", uint32_t(-1));
  const auto stream = settingsStream(false, {"zero", "one", "two", "three", "%1 was not handled"});
  // The declared length equals the stream's length, so the settings read exactly to the end.
  const uint32_t settingsAt = settingsItem(d, stream, uint32_t(stream.size()));
  const size_t variable = d.put(0);
  // Kind 5 makes an object of class 1 and stores its address in the variable word.
  const uint32_t global = d.putAll({5, 1, d.at(variable)});
  ASSERT_TRUE(read(list({app, plain}, {settingsAt, global}))) << error;
  const Settings& s = settings();
  EXPECT_EQ(s.fileTypeCode, 7);
  EXPECT_EQ(s.word, 0x00000102u);
  EXPECT_EQ(s.languageCode, 13);
  // Language 13 maps to charset 128 through charsetForLanguage.
  EXPECT_EQ(s.charset, 128);
  ASSERT_EQ(s.fileTypes.size(), 1u);
  EXPECT_STREQ(stringCView(s.fileTypes[0].extension), ".txt");
  EXPECT_FALSE(s.mdi);
  EXPECT_STREQ(stringCView(s.title), "Title");
  STRING m = messageByIndex(4);
  EXPECT_STREQ(stringCView(m), "%1 was not handled");
  stringUnlock(m);
  EXPECT_EQ(messageByIndex(5), nullptr);
  EXPECT_EQ(messageByIndex(-1), nullptr);
  // The item wrote the new object's address into the variable word itself.
  auto* o = reinterpret_cast<Object*>(uintptr_t(d.words[variable]));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->cls, imageClass(1));
  EXPECT_EQ(RuntimeProjectObject(2), nullptr);  // a global object is not in the table
}

TEST_F(ClassList, DamagedTablesAreRefusedNotFollowed) {
  struct Case {
    const char* what;
    std::function<uint32_t(ClassList&)> build;
    const char* reason;
  };
  // Each case builds a fresh block and must be refused with exactly this reason; counts are shown
  // as signed decimal, so 0xFFFFFFFF reads -1.
  const Case cases[] = {
      {"item count missing", [](ClassList& t) { return t.d.putAll({1, t.plainClass(24, "A", -1)}); },
       "the class list runs past the end of the data block"},
      {"more classes than words", [](ClassList& t) { return t.d.putAll({3, t.plainClass(24, "A", -1)}); },
       "the class list has a count (3) larger than the data block"},
      {"absurd class count", [](ClassList& t) { return t.d.putAll({0x40000000}); },
       "the class list has a count (1073741824) larger than the data block"},
      {"negative class count", [](ClassList& t) { return t.d.putAll({0xFFFFFFFF}); },
       "the class list has a count (-1) larger than the data block"},
      {"descriptor outside", [](ClassList& t) { return t.list({16}, {}); },
       "a class descriptor runs past the end of the data block"},
      {"unknown descriptor kind", [](ClassList& t) { return t.list({t.d.putAll({2, 0})}, {}); },
       "class 0 has an unknown descriptor kind 2"},
      {"super out of range", [](ClassList& t) { return t.list({t.plainClass(24, "A", 5)}, {}); },
       "class 0 names super class 5, which does not exist"},
      {"super loop",
       [](ClassList& t) { return t.list({t.plainClass(24, "A", 1), t.plainClass(24, "B", 0)}, {}); },
       "the super classes of class 0 form a loop"},
      {"interface that is not one",
       [](ClassList& t) {
         const uint32_t a = t.plainClass(24, "A", -1);
         return t.list({a, t.d.putAll({0, 24, 0, uint32_t(-1), 0, 0, 1, 0, 0, 0, 0, 0})}, {});
       },
       "class 1 lists class 0 as an interface, which is not an earlier interface"},
      {"name outside the data block", [](ClassList& t) { return t.list({t.d.putAll({1, 64})}, {}); },
       "a class descriptor names a text outside the data block"},
      {"absurd method count",
       [](ClassList& t) { return t.list({t.d.putAll({0, 24, 0, uint32_t(-1), 0, 0, 0, 0x10000000})}, {}); },
       "a class descriptor has a count (268435456) larger than the data block"},
      {"routine outside the code block",
       [](ClassList& t) {
         return t.list({t.d.putAll({0, 24, 0, uint32_t(-1), 0, 0, 0, 0, 0, 0, 1, 0xFFFFFFFF})}, {});
       },
       "a class descriptor names a routine outside the code block"},
      {"settings end early",
       [](ClassList& t) {
         auto stream = settingsStream(true, {"a"});
         stream.resize(stream.size() - 3);
         // Cutting three bytes leaves the stream short of its title while the declared length
         // still matches, so the settings reader, not the item check, refuses it.
         return t.list({}, {settingsItem(t.d, stream, uint32_t(stream.size()))});
       },
       "its settings end early"},
      {"settings longer than the block",
       [](ClassList& t) { return t.list({}, {settingsItem(t.d, settingsStream(false, {}), 0x100000)}); },
       "project item 1 runs past the end of the data block"},
      {"global object variable outside",
       [](ClassList& t) { return t.list({t.plainClass(24, "A", -1)}, {t.d.putAll({5, 0, 12})}); },
       "project item 1 names a variable outside the data block"},
  };
  for (const Case& c : cases) {
    d.words.clear();
    // The words were just cleared, so each case starts from an empty block.
    const uint32_t classList = c.build(*this);
    EXPECT_FALSE(read(classList)) << c.what;
    EXPECT_EQ(error, c.reason) << c.what;
  }
}

}  // namespace
