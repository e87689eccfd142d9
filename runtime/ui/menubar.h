// The application's menu bar: MenuItem objects in menu records, built from
// the image's description, and what happens to them: command identifiers,
// shortcuts, the dispatch of a chosen command, the EnableMenuItems cycle
// that recomputes enabling before a menu opens, cloning and removing.
//
// The model keeps, for every item, the enabled and checked states last
// given to the native menu and whether the item is in it, so that applying
// a cycle touches only what changed.  Native menus are reached through
// NativeMenus (Win32 in menubar_win.cpp, a recording fake in tests); what
// the model needs of the layers above (the application object, the front
// window, the quit request) comes through MenuHooks.
//
// The bar and its items are the main thread's.  An item is held by the menu
// record that lists it; removing it releases that reference.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/object.h"
#include "text/string.h"
#include "ui/menudescription.h"

namespace zv {

struct MenuRecord;
struct WindowObject;

struct MenuItemObject {
  Object header;
  STRING name, text, balloonHelp, disabledBalloonHelp;
  int32_t index;  // kNoMenuIndex outside a menu array
  STRING tag;
  MenuRecord* menu;
  int32_t position;  // in the native menu
  STRING commandKey;
  uint8_t enabled, appliedEnabled, checked, appliedChecked, created, visible, inserted, reserved;
  int32_t command;  // 0: none was free
};
static_assert(sizeof(void*) != 4 || sizeof(MenuItemObject) == 72, "the MenuItem instance size");
static_assert(sizeof(void*) != 4 || offsetof(MenuItemObject, index) == 40);
static_assert(sizeof(void*) != 4 || offsetof(MenuItemObject, enabled) == 60);
static_assert(sizeof(void*) != 4 || offsetof(MenuItemObject, command) == 68);

// What a menu lists: the item (one reference), the submenu it opens, and
// the shortcut text registered for it, shown after a tab.
struct MenuSlot {
  MenuItemObject* item;
  MenuRecord* submenu;
  std::string shortcut;
};

struct MenuRecord {
  void* native = nullptr;
  std::vector<MenuSlot> slots;
  std::string title;
};

struct MenuBar {
  void* native = nullptr;
  std::vector<MenuRecord*> menus;     // on the bar, in order
  std::vector<MenuRecord*> submenus;  // owned here; each also hangs from its item
};

// Native menus.  Positions count from 0; an item is reached by its menu and
// position.  Every call is one call of the system.
class NativeMenus {
 public:
  virtual ~NativeMenus() = default;
  virtual void* createMenuBar() { return nullptr; }
  virtual void* createPopup() { return nullptr; }
  virtual void destroy(void* menu) { (void)menu; }
  virtual void appendPopup(void* menu, void* popup, const std::string& text) { (void)menu, (void)popup, (void)text; }
  virtual void appendItem(void* menu, uint32_t command, const std::string& text) { (void)menu, (void)command, (void)text; }
  virtual void appendSeparator(void* menu) { (void)menu; }
  // popup: the submenu the item opens, or null; separator: a rule.
  virtual void insertItem(void* menu, int32_t position, uint32_t command, const std::string& text, void* popup,
                          bool separator) {
    (void)menu, (void)position, (void)command, (void)text, (void)popup, (void)separator;
  }
  // Takes the item out; a submenu it opens lives on.
  virtual void removeItem(void* menu, int32_t position) { (void)menu, (void)position; }
  virtual void enableItem(void* menu, int32_t position, bool enabled) { (void)menu, (void)position, (void)enabled; }
  virtual void checkItem(void* menu, int32_t position, bool checked) { (void)menu, (void)position, (void)checked; }
  virtual void setItemText(void* menu, int32_t position, const std::string& text) {
    (void)menu, (void)position, (void)text;
  }
  // Shows a pop-up at the cursor for `window`; the command chosen, or 0.
  virtual uint32_t track(void* popup, void* window) { (void)popup, (void)window; return 0; }
  // The text of the item with that command.
  virtual std::string commandText(void* popup, uint32_t command) { (void)popup, (void)command; return {}; }
};
// Returns the previous one; null puts back the one that does nothing.
NativeMenus* setNativeMenus(NativeMenus* menus);
NativeMenus& nativeMenus();

struct MenuHooks {
  Object* (*application)() = nullptr;
  WindowObject* (*frontWindow)() = nullptr;  // a RuntimeViewWindow's Window, or null
  bool (*quitRequest)() = nullptr;           // true: granted
  void (*endLoop)() = nullptr;
  void (*barBuilt)(void* nativeBar) = nullptr;  // to attach it to its window
};
MenuHooks& menuHooks();

// Command identifiers: the first free of 1000..2023, 0 when all are taken.
constexpr uint32_t kFirstMenuCommand = 1000, kMenuCommandCount = 1024;
uint32_t takeMenuCommand();
void giveBackMenuCommand(uint32_t command);

// Builds the bar from a description; a damaged one builds nothing.
// classOf maps the description's class numbers to records; an entry whose
// class is no MenuItem is left out.  Replaces a bar built before.
bool buildMenuBar(const uint8_t* stream, uint32_t length, ClassRecord* (*classOf)(int32_t));
void buildMenuBar(const MenuBarDescription& description, ClassRecord* (*classOf)(int32_t));
// Releases every item, gives back their identifiers and destroys the
// native menus.
void destroyMenuBar();
MenuBar* menuBar();

MenuItemObject* findMenuCommand(uint32_t command);
// Name compared as names are; index kNoMenuIndex for an item outside a
// menu array.  No reference is added.
MenuItemObject* findMenuItem(STRING name, int32_t index);

// The menu handlers that o's class declares for the item, in the class's
// order; true once one answers True.
bool runMenuHandlers(Object* o, const MenuItemObject* item);
// Enables every item of the bar with the name (any index), as an
// EnableMenuItems handler does.
void enableMenuItemsNamed(const char* name);

// The command's dispatch: focus pane, front window's menu handlers, then
// (full) the application's and the item's Action.  True when handled.
bool runMenuCommand(uint32_t command, bool full);
// Before a menu opens.
void runEnableMenuItems(bool full);
// Brings the native menu up to the model: presence and positions, then
// enabling, then checks.
void applyMenu(MenuRecord& menu);

// A new item after the last of that name, with the smallest free index;
// nil when there is none.  One reference for the caller.
MenuItemObject* cloneMenuItem(STRING name);
void closeMenuItem(MenuItemObject* item);
void setMenuItemText(MenuItemObject* item, STRING text);

// An item's text in the native menu: its Text and, with a shortcut, a tab
// and the shortcut.
std::string menuLabel(const MenuItemObject* item, const std::string& shortcut);

// MenuItem's destructor: what the item holds goes with it.
void destroyMenuItem(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
zv::Object* RuntimeMenuReference(zv::STRING name);
zv::Object* RuntimeMenuArrayReference(zv::STRING name, int32_t index);
zv::Object* RuntimeCloneMenu(zv::STRING name);
void RuntimeCloseMenuItem(zv::Object* item);
void RuntimeEnableMenu(zv::Object* item);
void enableMenuItems();
zv::STRING menuItemTextGetter(zv::Object* item, int32_t);
void menuItemTextSetter(zv::Object* item, int32_t, zv::STRING text);
void menuItemCommandKeySetter(zv::Object* item, int32_t, zv::STRING key);
}
