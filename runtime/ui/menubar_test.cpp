/*
 * Tests the menu bar model against a recording fake of the native menus. Each test builds a bar
 * from a description and then drives dispatch, the enable cycle, applying, cloning, closing or
 * text changes, comparing the system calls and the handler calls it heard. SetUp installs the
 * class tables, the fake and the MenuHooks. TearDown destroys the bar, clears the shortcuts,
 * checks that no object outlived the test and that identifier 1000 is free again. Handlers are
 * plain C routines that log to the shared `heard` list and return the shared `answer`, so a test
 * steers dispatch through `answer`, `quitGranted` and the focus pane's `takes`.
 */
#include "ui/menubar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/assertion.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "ui/contextualmenu.h"
#include "ui/pane.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// Native menus as calls: each system call one line, so a test can show
// what a step did to the native menu and count it.
struct RecordingMenus : NativeMenus {
  // One line per system call, such as "gray 2@0" for enableItem(false) on handle 2 at position 0.
  std::vector<std::string> calls;
  // Handles count from 1, so the bar built first is 1 and its popups are 2, 3 and so on; in the
  // example bar "item 2 …" is the File menu and "item 3 …" the Edit menu.
  uintptr_t nextHandle = 1;
  // What track answers; 0 stands for a dismissed pop-up.
  uint32_t choice = 0;
  // Formats an item's address as "handle@position".
  std::string at(void* m, int32_t p) { return std::to_string(uintptr_t(m)) + "@" + std::to_string(p); }
  void* createMenuBar() override { return reinterpret_cast<void*>(nextHandle++); }
  void* createPopup() override { return reinterpret_cast<void*>(nextHandle++); }
  void destroy(void* m) override { calls.push_back("destroy " + std::to_string(uintptr_t(m))); }
  void appendPopup(void* m, void* p, const std::string& t) override {
    calls.push_back("popup " + std::to_string(uintptr_t(m)) + " " + std::to_string(uintptr_t(p)) + " " + t);
  }
  void appendItem(void* m, uint32_t c, const std::string& t) override {
    calls.push_back("item " + std::to_string(uintptr_t(m)) + " " + std::to_string(c) + " " + t);
  }
  void appendSeparator(void* m) override { calls.push_back("separator " + std::to_string(uintptr_t(m))); }
  // Only the menu, position and text are recorded; the command, popup and separator arguments are
  // dropped.
  void insertItem(void* m, int32_t p, uint32_t, const std::string& t, void*, bool) override {
    calls.push_back("insert " + at(m, p) + " " + t);
  }
  void removeItem(void* m, int32_t p) override { calls.push_back("remove " + at(m, p)); }
  void enableItem(void* m, int32_t p, bool e) override { calls.push_back((e ? "enable " : "gray ") + at(m, p)); }
  void checkItem(void* m, int32_t p, bool c) override { calls.push_back((c ? "check " : "uncheck ") + at(m, p)); }
  void setItemText(void* m, int32_t p, const std::string& t) override { calls.push_back("text " + at(m, p) + " " + t); }
  uint32_t track(void*, void*) override {
    calls.push_back("track");
    return choice;
  }
  // The text is built from the command, so the contextual test hears "chose row 4001".
  std::string commandText(void*, uint32_t c) override { return "row " + std::to_string(c); }
};

// Handler calls in the order they happened; cleared in SetUp.
std::vector<std::string> heard;
bool answer;  // what Boolean handlers return
// What the quitRequest hook answers.
bool quitGranted;
// Counts endLoop calls, that is, how many quits went through.
int loopsEnded;

// A MenuItem is logged by its Name property and anything else by its class name, giving lines like
// "FileConnect Action" or "Window1 menu handler".
std::string nameOf(Object* o) {
  if (objectIsa(o, builtinClass("MenuItem"))) return stringCView(reinterpret_cast<MenuItemObject*>(o)->name);
  return stringCView(o->cls->name);
}

extern "C" {
// Returns `answer`; True stops the command from travelling further.
uint32_t onAction(Object* o) {
  heard.push_back(nameOf(o) + " Action");
  return answer;
}
// Only logs, and answers 0 so the enable cycle carries on.
uint32_t onEnableMenu(Object* o) {
  heard.push_back(nameOf(o) + " EnableMenu");
  return 0;
}
uint32_t onEnableMenuItems(Object* o) {
  heard.push_back(nameOf(o) + " EnableMenuItems");
  return 0;
}
uint32_t onMenu(Object* o) {
  heard.push_back(nameOf(o) + " menu handler");
  return answer;
}
// A handler for a menu array receives the item's index as its second argument.
uint32_t onIndexedMenu(Object* o, int32_t index) {
  heard.push_back(nameOf(o) + " menu handler " + std::to_string(index));
  return answer;
}
// A contextual menu's Action receives the chosen row's text.
uint32_t onContextual(Object*, STRING item) {
  heard.push_back(std::string("chose ") + stringCView(item));
  return 0;
}
}

// The instance size is copied from the built-in superclass, so createObject allocates the
// superclass's layout.
ClassRecord* subclass(const char* name, const char* super) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(name);
  c->super = builtinClass(super);
  c->instanceSize = c->super->instanceSize;
  return c;
}

void handle(ClassRecord* c, const char* event, void* routine) {
  addEventHandler(c, stringFromText(event), 0, routine);
}

// The image's class table as the description numbers it.
std::vector<ClassRecord*> classTable;
// A number out of range gives null, which the build treats like a class that is no MenuItem (the
// test with class 99).
ClassRecord* classAt(int32_t n) { return n >= 0 && size_t(n) < classTable.size() ? classTable[size_t(n)] : nullptr; }
// Positions in classTable; kNotAnItem maps to Window, which is no MenuItem.
enum : int32_t { kPlainItem, kQuitItem, kActionItem, kNotAnItem };

// Handed to the model through the hooks; tests create them and TearDown unlocks them.
Object* app;
WindowObject* front;

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    installClassTables({objectClasses(), valueClasses(), uiClasses()});
    // The live count is taken after the class tables are installed, so only objects made by the
    // test are compared in TearDown.
    live = liveObjectCount();
    previous = setNativeMenus(&natives);
    heard.clear();
    answer = false;
    quitGranted = true;
    loopsEnded = 0;
    // ActionItem answers Action and EnableMenu, so the File menu's Connect item logs during both
    // dispatch and the enable cycle.
    ClassRecord* action = subclass("ActionItem", "MenuItem");
    handle(action, "Action", reinterpret_cast<void*>(onAction));
    handle(action, "EnableMenu", reinterpret_cast<void*>(onEnableMenu));
    // The description's class numbers index this table: kActionItem, which is 2, selects the
    // ActionItem class.
    classTable = {builtinClass("MenuItem"), builtinClass("QuitMenuItem"), action, builtinClass("Window")};
    // Lambdas without captures convert to the hook function pointers; barBuilt stays null.
    menuHooks() = {.application = [] { return app; },
                   .frontWindow = [] { return front; },
                   .quitRequest = [] { return quitGranted; },
                   .endLoop = [] { ++loopsEnded; }};
    app = nullptr;
    front = nullptr;
  }
  void TearDown() override {
    setFocus(nullptr);
    // The focus is cleared first, then the bar is destroyed, which releases its items and gives
    // back their identifiers.
    destroyMenuBar();
    shortcuts().clear();
    if (app) unlockObject(app);
    if (front) unlockObject(&front->header);
    menuHooks() = {};
    setNativeMenus(previous);
    EXPECT_EQ(liveObjectCount(), live);
    // Taking an identifier yields 1000 only if 1000 was given back; it is returned at once so the
    // next test starts with every identifier free.
    EXPECT_EQ(takeMenuCommand(), kFirstMenuCommand) << "every identifier given back";
    giveBackMenuCommand(kFirstMenuCommand);
  }

  static MenuEntry entry(int32_t kind, const std::string& text, const std::string& name = {},
                         const std::string& key = {}, int32_t cls = kPlainItem) {
    // Unset fields keep their defaults, and the class defaults to kPlainItem.
    MenuEntry e;
    e.kind = kind;
    e.text = text;
    e.name = name;
    e.commandKey = key;
    e.classIndex = cls;
    return e;
  }
  static MenuEntry item(const std::string& text, const std::string& name, const std::string& key = {},
                        int32_t cls = kPlainItem) {
    return entry(kMenuEntryOrdinary, text, name, key, cls);
  }
  static MenuEntry menu(const std::string& title, std::vector<MenuEntry> items) {
    MenuEntry m = entry(kMenuEntryOrdinary, title);
    // Every item list ends with a placeholder, and that placeholder becomes no item (the first
    // test checks three slots for three items).
    items.push_back(entry(kMenuEntryPlaceholder, ""));
    m.items = std::move(items);
    return m;
  }

  // The example bar: a kind-1 first entry, a file menu, an edit menu.
  void buildExample() {
    // A kMenuEntryNotMade entry makes no menu, and its items are dropped with it.
    MenuEntry apple = entry(kMenuEntryNotMade, "Apple");
    apple.items = {item("About", "AppleAbout"), entry(kMenuEntryPlaceholder, "")};
    MenuBarDescription d;
    d.menus = {apple,
               menu("File", {item("Connect", "FileConnect", "Shift-K", kActionItem), item("-", "FileSep"),
                             item("Quit", "FileQuit", "Q", kQuitItem)}),
               menu("Edit", {item("Undo", "EditUndo", "Z"), item("Clear", "EditClear")}),
               entry(kMenuEntryPlaceholder, "")};
    // The description goes through bytes so that the parsing path of buildMenuBar is exercised; a
    // failed ASSERT returns only from this helper.
    const std::vector<uint8_t> bytes = writeMenuBarDescription(d);
    ASSERT_TRUE(buildMenuBar(bytes.data(), uint32_t(bytes.size()), classAt));
  }

  MenuItemObject* named(const char* name, int32_t index = kNoMenuIndex) {
    // The temporary name is unlocked after the lookup; findMenuItem adds no reference, so callers
    // must not unlock the result.
    STRING s = stringFromText(name);
    MenuItemObject* found = findMenuItem(s, index);
    stringUnlock(s);
    return found;
  }

  RecordingMenus natives;
  NativeMenus* previous = nullptr;
  int32_t live = 0;
};

TEST_F(MenuBarTest, TheExampleBarShowsItsMenusItemsAndShortcuts) {
  buildExample();
  ASSERT_EQ(menuBar()->menus.size(), 2u) << "the kind-1 entry and the placeholder make no menu";
  const MenuRecord& file = *menuBar()->menus[0];
  EXPECT_EQ(file.title, "File");
  ASSERT_EQ(file.slots.size(), 3u) << "the placeholder that ends the list is no item";
  MenuItemObject* quit = named("FileQuit");
  ASSERT_NE(quit, nullptr);
  EXPECT_TRUE(objectIsa(&quit->header, builtinClass("QuitMenuItem")));
  // Connect is slot 0, the "-" separator is slot 1, so Quit sits at position 2.
  EXPECT_EQ(quit->position, 2);
  const std::string quitCommand = std::to_string(quit->command);
  // "Q" becomes the label suffix "Ctrl+Q" after a tab, and Quit's identifier is the command passed
  // to appendItem on handle 2.
  EXPECT_NE(std::find(natives.calls.begin(), natives.calls.end(), "item 2 " + quitCommand + " Quit\tCtrl+Q"),
            natives.calls.end());
  // An item whose text is "-" is appended as a separator.
  EXPECT_NE(std::find(natives.calls.begin(), natives.calls.end(), "separator 2"), natives.calls.end());
  // An empty CommandKey: no tab, no shortcut.
  MenuItemObject* clear = named("EditClear");
  EXPECT_NE(std::find(natives.calls.begin(), natives.calls.end(),
                      "item 3 " + std::to_string(clear->command) + " Clear"),
            natives.calls.end());
  // Shift-K, Q and Z are registered; Clear has no key, so there are three shortcuts.
  EXPECT_EQ(shortcuts().size(), 3u);
  const Shortcut* s = shortcuts().find(shortcutText('Q', kModControl));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->target, uintptr_t(quit->command));
  EXPECT_EQ(s->kind(), kShortcutMenu);
  ASSERT_NE(shortcuts().find(shortcutText('K', kModControl | kModShift)), nullptr);
  EXPECT_EQ(named("AppleAbout"), nullptr) << "the kind-1 entry's items are dropped";
  // The bar lists its two menus and nothing else.
  int onBar = 0;
  // Counts popups appended to handle 1, the bar.
  for (const std::string& c : natives.calls) onBar += c.rfind("popup 1 ", 0) == 0;
  EXPECT_EQ(onBar, 2);
}

// Each submenu hangs from its item and nowhere else: not as a blank title
// on the bar, and destroyed once, with the bar.
TEST_F(MenuBarTest, ASubmenuHangsOnlyFromItsItem) {
  MenuEntry recent = item("Recent", "FileRecent");
  recent.hasSubmenu = true;
  recent.items = {item("One", "RecentOne"), entry(kMenuEntryPlaceholder, "")};
  MenuBarDescription d;
  d.menus = {menu("File", {recent})};
  buildMenuBar(d, classAt);
  ASSERT_EQ(menuBar()->submenus.size(), 1u);
  void* sub = menuBar()->submenus[0]->native;
  int onBar = 0, fromItem = 0;
  for (const std::string& c : natives.calls) {
    onBar += c.rfind("popup 1 ", 0) == 0;
    // The submenu is appended to the File menu's handle under its item's text, "Recent".
    fromItem += c == "popup " + std::to_string(uintptr_t(menuBar()->menus[0]->native)) + " " +
                         std::to_string(uintptr_t(sub)) + " Recent";
  }
  EXPECT_EQ(onBar, 1);
  EXPECT_EQ(fromItem, 1);
  ASSERT_NE(named("RecentOne"), nullptr);
  natives.calls.clear();
  destroyMenuBar();
  // Destroying the bar yields exactly one destroy call, for handle 1, and none for the submenu.
  EXPECT_EQ(natives.calls, std::vector<std::string>{"destroy 1"});
}

TEST_F(MenuBarTest, EntriesOfUnknownKindsAndClassesThatAreNoMenuItemsAreLeftOut) {
  MenuBarDescription d;
  MenuEntry odd = entry(7, "Odd");
  odd.items = {item("Lost", "OddLost")};
  // Kinds 7 and 9 are unknown, Window is no MenuItem and class 99 maps to null; only FileKept
  // survives in File, and the odd top entry makes no menu.
  d.menus = {odd, menu("File", {entry(9, "Strange", "FileStrange"), item("Window", "FileWindow", {}, kNotAnItem),
                                item("Nowhere", "FileNowhere", {}, 99), item("Kept", "FileKept")})};
  buildMenuBar(d, classAt);
  ASSERT_EQ(menuBar()->menus.size(), 1u);
  ASSERT_EQ(menuBar()->menus[0]->slots.size(), 1u);
  EXPECT_NE(named("FileKept"), nullptr);
  EXPECT_EQ(named("OddLost"), nullptr);
}

TEST_F(MenuBarTest, ADamagedDescriptionBuildsNoBar) {
  MenuBarDescription d;
  d.menus = {menu("File", {item("Quit", "FileQuit", "Q", kQuitItem)})};
  std::vector<uint8_t> bytes = writeMenuBarDescription(d);
  // Dropping the last byte damages the stream; nothing is built, no system call is made and no
  // shortcut is registered.
  bytes.pop_back();
  EXPECT_FALSE(buildMenuBar(bytes.data(), uint32_t(bytes.size()), classAt));
  EXPECT_EQ(menuBar(), nullptr);
  EXPECT_TRUE(natives.calls.empty());
  EXPECT_EQ(shortcuts().size(), 0u);
}

// The order a command travels: focus pane, front window's handlers, the
// application's, the item's Action; each False lets it go on.
struct FocusPane : SubPane {
  // A 10 by 10 pane with no parent; `takes` decides whether it claims a command.
  FocusPane() : SubPane(nullptr, 0, {0, 0, 10, 10}) {}
  bool takes = false;
  bool menuCommand(Object* item) override {
    heard.push_back("focus " + nameOf(item));
    return takes;
  }
  void enableMenus() override { heard.push_back("focus enables"); }
};

TEST_F(MenuBarTest, ACommandGoesToTheFocusTheFrontWindowTheApplicationAndTheItem) {
  buildExample();
  ClassRecord* windowClass = subclass("Window1", "Window");
  addMenuHandler(windowClass, stringFromText("FileConnect"), reinterpret_cast<void*>(onMenu));
  ClassRecord* appClass = subclass("App", "Application");
  // Registered in lower case yet still heard, because menu handler names are compared as names
  // are.
  addMenuHandler(appClass, stringFromText("fileconnect"), reinterpret_cast<void*>(onMenu));
  front = reinterpret_cast<WindowObject*>(createObject(windowClass));
  app = createObject(appClass);
  auto* focus = new FocusPane;
  setFocus(focus);
  const uint32_t connect = uint32_t(named("FileConnect")->command);

  // With `answer` False every stage declines, so all four are heard and the result is False.
  EXPECT_FALSE(runMenuCommand(connect, true));
  EXPECT_EQ(heard, (std::vector<std::string>{"focus FileConnect", "Window1 menu handler", "App menu handler",
                                             "FileConnect Action"}));
  heard.clear();
  EXPECT_FALSE(runMenuCommand(connect, false)) << "without full, the application and the item hear nothing";
  EXPECT_EQ(heard, (std::vector<std::string>{"focus FileConnect", "Window1 menu handler"}));
  heard.clear();
  // The window's handler now answers True, so the application and Action never run.
  answer = true;
  EXPECT_TRUE(runMenuCommand(connect, true));
  EXPECT_EQ(heard, (std::vector<std::string>{"focus FileConnect", "Window1 menu handler"}));
  heard.clear();
  focus->takes = true;
  EXPECT_TRUE(runMenuCommand(connect, true));
  EXPECT_EQ(heard, (std::vector<std::string>{"focus FileConnect"}));
  // No item has 4242, so nothing is dispatched.
  EXPECT_FALSE(runMenuCommand(4242, true)) << "an identifier of no item";
  setFocus(nullptr);
  // The pane was made with new and is released by the test once it is no longer the focus.
  focus->release();
}

TEST_F(MenuBarTest, AnItemOfAMenuArrayTakesItsIndexToTheHandlers) {
  MenuBarDescription d;
  MenuEntry url = item("Site", "menu_url");
  url.index = 3;
  d.menus = {menu("Go", {url})};
  buildMenuBar(d, classAt);
  ClassRecord* windowClass = subclass("Window1", "Window");
  addMenuHandler(windowClass, stringFromText("menu_url"), reinterpret_cast<void*>(onIndexedMenu));
  front = reinterpret_cast<WindowObject*>(createObject(windowClass));
  // Index 3 from the description reaches the handler as its second argument.
  runMenuCommand(uint32_t(named("menu_url", 3)->command), true);
  EXPECT_EQ(heard, std::vector<std::string>{"Window1 menu handler 3"});
}

TEST_F(MenuBarTest, QuitRunsTheImagesActionThenTheQuitRequest) {
  buildExample();
  const uint32_t quit = uint32_t(named("FileQuit")->command);
  // The built-in QuitMenuItem: the request is granted, endLoop runs once, and the command counts
  // as handled.
  EXPECT_TRUE(runMenuCommand(quit, true));
  EXPECT_EQ(loopsEnded, 1);
  quitGranted = false;
  EXPECT_FALSE(runMenuCommand(quit, true));
  EXPECT_EQ(loopsEnded, 1) << "a refused request leaves the loop running";

  // An image's QuitMenuItem whose Action answers True keeps the application.
  ClassRecord* ownQuit = subclass("MyQuit", "QuitMenuItem");
  handle(ownQuit, "Action", reinterpret_cast<void*>(onAction));
  classTable.push_back(ownQuit);
  MenuBarDescription d;
  // The class number is the last index of classTable, so it selects MyQuit.
  d.menus = {menu("File", {item("Quit", "FileQuit", "Q", int32_t(classTable.size() - 1))})};
  buildMenuBar(d, classAt);
  quitGranted = true;
  answer = true;
  // Action answers True, so the quit request is not made and loopsEnded stays at 1.
  EXPECT_TRUE(runMenuCommand(uint32_t(named("FileQuit")->command), true));
  EXPECT_EQ(heard, std::vector<std::string>{"FileQuit Action"});
  EXPECT_EQ(loopsEnded, 1);
  answer = false;
  EXPECT_TRUE(runMenuCommand(uint32_t(named("FileQuit")->command), true));
  EXPECT_EQ(loopsEnded, 2) << "False from the image's Action goes on to the quit";
}

TEST_F(MenuBarTest, TheEnableCycleRunsInItsOrderAndAppliesOnlyChanges) {
  buildExample();
  ClassRecord* windowClass = subclass("Window1", "Window");
  handle(windowClass, "EnableMenuItems", reinterpret_cast<void*>(onEnableMenuItems));
  ClassRecord* appClass = subclass("App", "Application");
  handle(appClass, "EnableMenuItems", reinterpret_cast<void*>(onEnableMenuItems));
  front = reinterpret_cast<WindowObject*>(createObject(windowClass));
  app = createObject(appClass);
  auto* focus = new FocusPane;
  setFocus(focus);
  natives.calls.clear();
  runEnableMenuItems(true);
  // The order is the items' EnableMenu, then the focus pane, the front window, then the
  // application.
  EXPECT_EQ(heard, (std::vector<std::string>{"FileConnect EnableMenu", "focus enables", "Window1 EnableMenuItems",
                                             "App EnableMenuItems"}));
  // Everything went gray but Quit, which enables itself.
  EXPECT_TRUE(named("FileQuit")->enabled);
  // Only items whose enabling differs from the applied state get a call: Connect 2@0, the
  // separator 2@1, Undo 3@0 and Clear 3@1; Quit at 2@2 stays enabled, so it gets none.
  EXPECT_EQ(natives.calls, (std::vector<std::string>{"gray 2@0", "gray 2@1", "gray 3@0", "gray 3@1"}));
  heard.clear();
  natives.calls.clear();
  // Without full, neither the items' EnableMenu nor the application runs.
  runEnableMenuItems(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"focus enables", "Window1 EnableMenuItems"}));
  EXPECT_EQ(natives.calls, std::vector<std::string>{"gray 2@2"}) << "without full, Quit is not enabled either";
  setFocus(nullptr);
  focus->release();
}

TEST_F(MenuBarTest, AnInvisibleItemLeavesTheMenuAndComesBackAtItsPlace) {
  buildExample();
  MenuItemObject* connect = named("FileConnect");
  MenuItemObject* quit = named("FileQuit");
  MenuRecord& file = *menuBar()->menus[0];
  natives.calls.clear();
  connect->visible = 0;
  quit->checked = 1;
  applyMenu(file);
  // Presence is applied before checks: Connect leaves position 0, so Quit's check goes to its new
  // position 1.
  EXPECT_EQ(natives.calls, (std::vector<std::string>{"remove 2@0", "check 2@1"}));
  EXPECT_EQ(quit->position, 1);
  natives.calls.clear();
  connect->visible = 1;
  applyMenu(file);
  // Connect is inserted back at position 0 with its full label, and Quit moves back to position 2.
  EXPECT_EQ(natives.calls, std::vector<std::string>{"insert 2@0 Connect\tCtrl+Shft+K"});
  EXPECT_EQ(quit->position, 2);
  // The item came back enabled and unchecked: the model asks for that.
  connect->enabled = 0;
  natives.calls.clear();
  applyMenu(file);
  EXPECT_EQ(natives.calls, std::vector<std::string>{"gray 2@0"});
}

// The apply step's work follows what changed, not the menu's size.
TEST_F(MenuBarTest, ACycleOverFiveHundredItemsCallsTheSystemOnlyForChanges) {
  std::vector<MenuEntry> many;
  // 500 items in one menu, named Item0 to Item499.
  for (int i = 0; i < 500; ++i) many.push_back(item("Item " + std::to_string(i), "Item" + std::to_string(i)));
  MenuBarDescription d;
  d.menus = {menu("Big", many)};
  buildMenuBar(d, classAt);
  ClassRecord* appClass = subclass("App", "Application");
  app = createObject(appClass);
  // Every item enabled by the application's handler each cycle.
  addEventHandler(appClass, stringFromText("EnableMenuItems"), 0, reinterpret_cast<void*>(+[](Object*) -> uint32_t {
                    // Enabling every item each cycle matches the applied state, so the first cycle
                    // makes no call.
                    for (MenuSlot& s : menuBar()->menus[0]->slots) RuntimeEnableMenu(&s.item->header);
                    return 0;
                  }));
  natives.calls.clear();
  runEnableMenuItems(true);
  EXPECT_EQ(natives.calls.size(), 0u);
  for (int k : {1, 7, 40}) {
    // Items 0, 11, 22 and so on are toggled; for k = 40 the last is item 429. An item toggled in
    // an earlier round flips again, which still differs from its applied state, so each round
    // makes exactly k check calls.
    for (int i = 0; i < k; ++i) menuBar()->menus[0]->slots[size_t(i * 11)].item->checked ^= 1;
    natives.calls.clear();
    runEnableMenuItems(true);
    EXPECT_EQ(natives.calls.size(), size_t(k));
  }
}

TEST_F(MenuBarTest, ACloneTakesTheSmallestFreeIndexAfterTheLastOfItsName) {
  MenuBarDescription d;
  MenuEntry url0 = item("Zero", "menu_url"), url2 = item("Two", "menu_url");
  url0.index = 0;
  url2.index = 2;
  d.menus = {menu("Go", {url0, url2, item("Other", "GoOther")})};
  buildMenuBar(d, classAt);
  // Upper case still finds "menu_url", because names are compared as names are.
  STRING name = stringFromText("MENU_URL");
  Object* clone = RuntimeCloneMenu(name);
  ASSERT_NE(clone, nullptr);
  auto* c = reinterpret_cast<MenuItemObject*>(clone);
  // Indices 0 and 2 are taken, so 1 is the smallest free index.
  EXPECT_EQ(c->index, 1);
  EXPECT_EQ(stringCView(c->text), std::string("Two"));
  EXPECT_FALSE(c->inserted);
  EXPECT_NE(c->command, 0);
  MenuRecord& go = *menuBar()->menus[0];
  ASSERT_EQ(go.slots.size(), 4u);
  // The clone follows the last item of its name (slot 1, index 2) and copies its text, which
  // pushes GoOther to slot 3.
  EXPECT_EQ(go.slots[2].item, c);
  natives.calls.clear();
  applyMenu(go);
  // The clone enters the native menu only when the menu is applied.
  EXPECT_EQ(natives.calls, std::vector<std::string>{"insert 2@2 Two"});
  EXPECT_EQ(RuntimeMenuArrayReference(name, 1), clone);
  // Two unlocks: one for the clone's reference, one for the reference that
  // RuntimeMenuArrayReference returned.
  unlockObject(clone);
  unlockObject(clone);
  STRING none = stringFromText("nothing");
  EXPECT_EQ(RuntimeCloneMenu(none), nullptr);
  stringUnlock(none);
  stringUnlock(name);
}

TEST_F(MenuBarTest, ClosingAnItemTakesItOutAndGivesBackItsIdentifier) {
  buildExample();
  MenuItemObject* connect = named("FileConnect");
  const uint32_t command = uint32_t(connect->command);
  natives.calls.clear();
  RuntimeCloseMenuItem(&connect->header);
  // Closing takes Connect out of the native menu, out of the name and command lookups and out of
  // the shortcuts, and shifts Quit to position 1.
  EXPECT_EQ(natives.calls, std::vector<std::string>{"remove 2@0"});
  EXPECT_EQ(named("FileConnect"), nullptr);
  EXPECT_EQ(findMenuCommand(command), nullptr);
  EXPECT_EQ(named("FileQuit")->position, 1);
  EXPECT_EQ(shortcuts().find("Ctrl+Shft+K"), nullptr);
  EXPECT_EQ(takeMenuCommand(), command) << "the first free identifier again";
  giveBackMenuCommand(command);
}

TEST_F(MenuBarTest, IdentifiersRunOutToZero) {
  std::vector<uint32_t> taken;
  // Takes all 1024 identifiers, from 1000 to 2023.
  for (uint32_t i = 0; i < kMenuCommandCount; ++i) taken.push_back(takeMenuCommand());
  EXPECT_EQ(taken.front(), 1000u);
  EXPECT_EQ(taken.back(), 2023u);
  EXPECT_EQ(takeMenuCommand(), 0u);
  MenuBarDescription d;
  d.menus = {menu("File", {item("Late", "FileLate", "L")})};
  buildMenuBar(d, classAt);
  // An item built while none is free gets command 0.
  EXPECT_EQ(named("FileLate")->command, 0);
  EXPECT_EQ(findMenuCommand(0), nullptr) << "an item without identifier cannot be chosen";
  // Given back so TearDown's check on 1000 holds.
  for (uint32_t c : taken) giveBackMenuCommand(c);
}

TEST_F(MenuBarTest, TextAndReferences) {
  buildExample();
  STRING name = stringFromText("filequit");
  // A lower-case name finds FileQuit; the reference it adds is unlocked at the end.
  Object* quit = RuntimeMenuReference(name);
  ASSERT_EQ(quit, &named("FileQuit")->header);
  natives.calls.clear();
  STRING text = stringFromText("Exit");
  menuItemTextSetter(quit, 0, text);
  // The new text replaces the native label at 2@2, keeping the tab and shortcut.
  EXPECT_EQ(natives.calls, std::vector<std::string>{"text 2@2 Exit\tCtrl+Q"});
  STRING back = menuItemTextGetter(quit, 0);
  EXPECT_EQ(std::string(stringCView(back)), "Exit");
  STRING key = stringFromText("W");
  menuItemCommandKeySetter(quit, 0, key);
  EXPECT_EQ(std::string(stringCView(reinterpret_cast<MenuItemObject*>(quit)->commandKey)), "W");
  EXPECT_NE(shortcuts().find("Ctrl+Q"), nullptr) << "setting CommandKey only stores it";
  static int reported;
  reported = 0;
  // Counts only a report that carries the file "menubar" and the checked line, so any other
  // assertion leaves reported at 0.
  AssertionHook old = setAssertionHook([](int, int, const char* file, int line) {
    reported += std::string(file) == "menubar" && line == 776;
  });
  menuItemTextSetter(nullptr, 0, text);
  setAssertionHook(old);
  EXPECT_EQ(reported, 1);
  // FileQuit lies outside any menu array, so asking for it with index 0 finds nothing.
  EXPECT_EQ(RuntimeMenuArrayReference(name, 0), nullptr);
  for (STRING s : {name, text, back, key}) stringUnlock(s);
  unlockObject(quit);
}

struct Contextual : MenuBarTest {
  ContextualMenuObject* make() {
    // A ContextualMenu subclass whose Action logs the chosen row.
    ClassRecord* c = subclass("Popup1", "ContextualMenu");
    handle(c, "Action", reinterpret_cast<void*>(onContextual));
    return reinterpret_cast<ContextualMenuObject*>(createObject(c));
  }
};

TEST_F(Contextual, RowsCountFromFourThousandAndOnlyAChoiceRaisesAction) {
  ContextualMenuObject* m = make();
  STRING a = stringFromText("Copy"), b = stringFromText("Paste");
  contextualMenuAddRow(&m->control.header, a);
  contextualMenuAddSeparator(&m->control.header);
  contextualMenuAddRow(&m->control.header, b);
  // With no bar built, the pop-up is handle 1, and its rows are numbered from 4000; a separator
  // takes no number.
  EXPECT_EQ(natives.calls, (std::vector<std::string>{"item 1 4000 Copy", "separator 1", "item 1 4001 Paste"}));
  contextualMenuOpen(&m->control.header);
  EXPECT_TRUE(heard.empty()) << "dismissed: no Action";
  // A dismissed pop-up (track answering 0) raises no Action and leaves chosen at -1.
  EXPECT_EQ(m->popup->chosen, -1);
  natives.choice = 4001;
  contextualMenuOpen(&m->control.header);
  EXPECT_EQ(heard, std::vector<std::string>{"chose row 4001"});
  EXPECT_EQ(m->popup->chosen, 4001);
  natives.calls.clear();
  contextualMenuResetContent(&m->control.header);
  contextualMenuAddRow(&m->control.header, a);
  // Resetting destroys pop-up 1; the next row goes into a new pop-up 2 and its numbering starts
  // again at 4000.
  EXPECT_EQ(natives.calls, (std::vector<std::string>{"destroy 1", "item 2 4000 Copy"}));
  natives.calls.clear();
  unlockObject(&m->control.header);
  EXPECT_EQ(natives.calls, std::vector<std::string>{"destroy 2"}) << "the control's end destroys its pop-up";
  stringUnlock(a);
  stringUnlock(b);
}

}  // namespace
}  // namespace zv
