/*
 * Builds the menu bar from a parsed description into a tree of MenuRecords, whose slots hold the
 * image's MenuItemObjects, and mirrors it through the NativeMenus interface. Each item gets a
 * command number from a shared bitset and may register a keyboard shortcut. runMenuCommand
 * dispatches a command through the focus pane, the front window, the application and the item
 * itself, in that order. runEnableMenuItems disables everything, lets the same parties re-enable
 * items, then applyMenu pushes only the differences to the native menus. The extern "C" functions
 * are the image's entry points. They hand out items with a hold that the image must later release.
 */
#include "ui/menubar.h"

#include <algorithm>
#include <bitset>

#include "base/assertion.h"
#include "objects/builtins.h"
#include "objects/classes.h"
#include "objects/cleanup.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"
#include "text/namefold.h"
#include "ui/pane.h"
#include "ui/shortcuts.h"
#include "ui/uiclasses.h"
#include "ui/windowobjects.h"

namespace zv {

namespace {

// Reported when setMenuItemText is given no item.
constexpr AssertionSite kTextOfMissingItem = internalCheck("menubar", 776);

// natives never becomes null: setNativeMenus falls back to noMenus, so every natives-> call has a
// target.
NativeMenus noMenus;
NativeMenus* natives = &noMenus;
MenuHooks hooks;
// Null until buildMenuBar and again after destroyMenuBar. Every walker checks it first.
MenuBar* bar;
// Bit i set means command kFirstMenuCommand + i is in use.
std::bitset<kMenuCommandCount> commandsTaken;

// Skips the buffer's first byte and copies s->length bytes after it. A null string reads as empty.
std::string text(STRING s) { return s ? std::string(reinterpret_cast<const char*>(s->buffer) + 1, size_t(s->length)) : std::string(); }
// An empty text becomes a null STRING, so makeItem stores nothing for absent fields.
STRING makeString(const std::string& s) { return s.empty() ? nullptr : stringMake(s.data(), int32_t(s.size())); }

// The same "-" test that makeItem applies to the entry's text when it appends a separator.
bool isSeparator(const MenuItemObject* item) { return text(item->text) == "-"; }

// False when the runtime has no QuitMenuItem class.
bool isQuitItem(const MenuItemObject* item) {
  ClassRecord* quit = builtinClass("QuitMenuItem");
  return quit && objectIsa(&item->header, quit);
}

// Raising an item's event: no handler counts as False.
bool raiseBoolean(Object* o, EventDeclaration* e) {
  // The event is traced only when a handler exists to run.
  void* h = findEventHandler(o, e);
  if (!h) return false;
  traceEvent(o, e, "");
  return callBooleanHandler(h, o);
}

void raisePlain(Object* o, EventDeclaration* e) {
  void* h = findEventHandler(o, e);
  if (!h) return;
  traceEvent(o, e, "");
  callHandler(h, o);
}

}  // namespace

// Walks only the menu handlers of the object's own class, calling each one whose item name
// matches. An item with an array index also passes that index to the routine. The first handler
// whose answer has a nonzero low byte ends the walk with true.
bool runMenuHandlers(Object* o, const MenuItemObject* item) {
  for (MenuHandlerRecord* h = o->cls->menuHandlers; h; h = h->next) {
    if (!sameName(h->itemName, item->name)) continue;
    const uint32_t answer = item->index == kNoMenuIndex
                                ? callImage(h->routine, o)
                                : callImage(h->routine, o, reinterpret_cast<void*>(intptr_t(item->index)));
    if (uint8_t(answer)) return true;
  }
  return false;
}

namespace {

// A QuitMenuItem's own Action: the image's handler first; unless that
// handles it, the quit request, and the loop ends when it is granted.
bool quitAction(MenuItemObject* item) {
  // A handler returning True means it dealt with the quit, so no quit request is made.
  if (raiseBoolean(&item->header, events::QuitMenuItem_Action)) return true;
  // With no quitRequest hook, or a refused request, the action counts as unhandled.
  if (!hooks.quitRequest || !hooks.quitRequest()) return false;
  if (hooks.endLoop) hooks.endLoop();
  return true;
}

bool itemAction(MenuItemObject* item) {
  if (isQuitItem(item)) return quitAction(item);
  return raiseBoolean(&item->header, events::MenuItem_Action);
}

// Shaped for CleanupScope, as runMenuCommand uses it.
void unlockItem(void* item) { unlockObject(static_cast<Object*>(item)); }

// The items of every menu, each held, for a walk that calls the image:
// a handler may clone or remove items under it.
struct HeldItems {
  // Each object here has been locked once by collect, and release unlocks it once.
  std::vector<Object*> items;
  HeldItems() {
    if (!bar) return;
    for (MenuRecord* m : bar->menus) collect(*m);
  }
  void collect(const MenuRecord& m) {
    for (const MenuSlot& s : m.slots) {
      lockObject(&s.item->header);
      items.push_back(&s.item->header);
      if (s.submenu) collect(*s.submenu);
    }
  }
  static void release(void* self) {
    auto* held = static_cast<HeldItems*>(self);
    for (Object* o : held->items) unlockObject(o);
    // Clearing makes any further release of the same set a no-op, so the explicit call and the
    // cleanup scope do not both unlock.
    held->items.clear();
  }
};

// Visits a menu, then its submenus depth-first.
void forEachMenu(MenuRecord& m, void (*f)(MenuRecord&)) {
  f(m);
  for (MenuSlot& s : m.slots)
    if (s.submenu) forEachMenu(*s.submenu, f);
}

void forEachMenu(void (*f)(MenuRecord&)) {
  if (!bar) return;
  for (MenuRecord* m : bar->menus) forEachMenu(*m, f);
}

template <class F>
void forEachSlot(F f) {
  if (!bar) return;
  // Seeded in reverse so the bar's first menu pops first. The walk stops as soon as f returns
  // true, and f may change the slot vector it is handed only when it then returns true, as detach
  // does.
  std::vector<MenuRecord*> pending(bar->menus.rbegin(), bar->menus.rend());
  while (!pending.empty()) {
    MenuRecord* m = pending.back();
    pending.pop_back();
    for (MenuSlot& s : m->slots) {
      if (f(*m, s)) return;
      if (s.submenu) pending.push_back(s.submenu);
    }
  }
}

// takeMenuCommand gives 0 when every command is taken. Such an item is never found by
// findMenuCommand.
MenuItemObject* newItem(ClassRecord* c, MenuRecord* m, int32_t position) {
  auto* item = reinterpret_cast<MenuItemObject*>(createObject(c));
  if (!item) return nullptr;
  item->index = kNoMenuIndex;
  item->menu = m;
  item->position = position;
  item->enabled = item->appliedEnabled = item->visible = 1;
  item->created = 1;
  item->command = int32_t(takeMenuCommand());
  return item;
}

MenuRecord* newMenu(const std::string& title) {
  auto* m = new MenuRecord;
  // The record is owned through bar->menus or bar->submenus and deleted in destroyMenuBar.
  m->native = natives->createPopup();
  m->title = title;
  return m;
}

// Declared ahead because readItems and makeItem recurse through each other.
void readItems(const std::vector<MenuEntry>& entries, MenuRecord* m, ClassRecord* (*classOf)(int32_t), int depth);

void makeItem(const MenuEntry& e, MenuRecord* m, MenuRecord* submenu, ClassRecord* (*classOf)(int32_t)) {
  ClassRecord* menuItem = builtinClass("MenuItem");
  // A null classOf or an unknown class index makes no item, and the slot count stays as it was.
  ClassRecord* c = classOf ? classOf(e.classIndex) : nullptr;
  // A class that is no MenuItem would have the item's fields written over
  // another object's.
  if (!c || !menuItem || !inheritsFrom(c, menuItem) || c->instanceSize < int32_t(sizeof(MenuItemObject))) return;
  // The item's provisional position is its slot index. applyMenu renumbers it over the visible
  // items.
  MenuItemObject* item = newItem(c, m, int32_t(m->slots.size()));
  if (!item) return;
  item->name = makeString(e.name);
  item->text = makeString(e.text);
  item->balloonHelp = makeString(e.balloonHelp);
  item->disabledBalloonHelp = makeString(e.disabledBalloonHelp);
  item->commandKey = makeString(e.commandKey);
  item->index = e.index;
  item->inserted = 1;
  MenuSlot slot{item, submenu, {}};
  if (e.text == "-") {
    natives->appendSeparator(m->native);
  } else {
    slot.shortcut = commandKeyText(e.commandKey);
    if (submenu) {
      natives->appendPopup(m->native, submenu->native, menuLabel(item, slot.shortcut));
    } else {
      // Only leaf items register a shortcut, keyed by their command number. Submenu items show the
      // key text but cannot be triggered by it.
      if (!slot.shortcut.empty()) shortcuts().add(uintptr_t(item->command), kShortcutMenu, slot.shortcut);
      natives->appendItem(m->native, uint32_t(item->command), menuLabel(item, slot.shortcut));
    }
  }
  m->slots.push_back(std::move(slot));
}

// m is null for entries under a top-level entry that is not ordinary. Nothing is made for them and
// their nested entries are not visited.
void readItems(const std::vector<MenuEntry>& entries, MenuRecord* m, ClassRecord* (*classOf)(int32_t), int depth) {
  for (const MenuEntry& e : entries) {
    MenuRecord* submenu = nullptr;
    // A submenu is made only for an item that will hold it; the rest of
    // its entries are read and dropped with it.
    const bool made = m && e.kind == kMenuEntryOrdinary;
    // At kMaxMenuDepth the item is still made, but with no submenu. Depth starts at 1 for items
    // directly in a bar menu.
    if (e.hasSubmenu && made && depth < kMaxMenuDepth) {
      submenu = newMenu({});
      // Submenus are listed flat on the bar so destroyMenuBar can free them without walking the
      // tree. This needs bar to be set already.
      bar->submenus.push_back(submenu);
      readItems(e.items, submenu, classOf, depth + 1);
    }
    if (made) makeItem(e, m, submenu, classOf);
  }
}

// The enable cycle starts from all items disabled, so an item stays off unless some handler turns
// it on.
void disableAll(MenuRecord& m) {
  for (MenuSlot& s : m.slots) s.item->enabled = 0;
}

// Adapts applyMenu to the function-pointer form that forEachMenu takes.
void applyAll(MenuRecord& m) { applyMenu(m); }

// Takes the item out of its menu; false if it was in none.
bool detach(MenuItemObject* item) {
  bool found = false;
  forEachSlot([&](MenuRecord& m, MenuSlot& s) {
    if (s.item != item) return false;
    // The native item is removed by its last applied position before the slot goes.
    if (item->inserted) natives->removeItem(m.native, item->position);
    item->inserted = 0;
    shortcuts().remove(uintptr_t(item->command), kShortcutMenu);
    giveBackMenuCommand(uint32_t(item->command));
    item->command = 0;
    item->menu = nullptr;
    // The slot's index is recovered from its address. After the erase the lambda returns at once,
    // so the walk never touches the invalidated slots again.
    const auto at = m.slots.begin() + (&s - m.slots.data());
    m.slots.erase(at);
    // Renumbers the remaining items so their positions match the native menu again.
    applyMenu(m);
    found = true;
    return true;
  });
  return found;
}

// Releases what each item held: shortcut, command number, menu link and one hold on the object.
// The native menu itself is left for destroyMenuBar.
void destroyMenu(MenuRecord* m) {
  for (MenuSlot& s : m->slots) {
    shortcuts().remove(uintptr_t(s.item->command), kShortcutMenu);
    giveBackMenuCommand(uint32_t(s.item->command));
    s.item->command = 0;
    s.item->menu = nullptr;
    s.item->inserted = 0;
    unlockObject(&s.item->header);
  }
  m->slots.clear();
}

}  // namespace

NativeMenus* setNativeMenus(NativeMenus* menus) {
  NativeMenus* previous = natives;
  // A null argument restores noMenus. The previous value is returned so a caller can put it back.
  natives = menus ? menus : &noMenus;
  return previous;
}
NativeMenus& nativeMenus() { return *natives; }
MenuHooks& menuHooks() { return hooks; }
MenuBar* menuBar() { return bar; }

// First-fit search over the bitset, so a command given back is the next one reused.
uint32_t takeMenuCommand() {
  for (uint32_t i = 0; i < kMenuCommandCount; ++i)
    if (!commandsTaken[i]) {
      commandsTaken[i] = true;
      return kFirstMenuCommand + i;
    }
  return 0;
}

void giveBackMenuCommand(uint32_t command) {
  if (command >= kFirstMenuCommand && command < kFirstMenuCommand + kMenuCommandCount)
    commandsTaken[command - kFirstMenuCommand] = false;
}

// For example, text "Copy" with shortcut "Ctrl+C" gives "Copy\tCtrl+C".
std::string menuLabel(const MenuItemObject* item, const std::string& shortcut) {
  return shortcut.empty() ? text(item->text) : text(item->text) + "\t" + shortcut;
}

bool buildMenuBar(const uint8_t* stream, uint32_t length, ClassRecord* (*classOf)(int32_t)) {
  MenuBarDescription description;
  std::string error;
  // The parse error text is dropped. On failure the existing bar, if any, is left in place.
  if (!readMenuBarDescription(stream, length, description, error)) return false;
  buildMenuBar(description, classOf);
  return true;
}

void buildMenuBar(const MenuBarDescription& description, ClassRecord* (*classOf)(int32_t)) {
  // Each build starts from scratch: items of the old bar are unlocked and their command numbers
  // freed.
  destroyMenuBar();
  bar = new MenuBar;
  bar->native = natives->createMenuBar();
  for (const MenuEntry& e : description.menus) {
    MenuRecord* m = nullptr;
    if (e.kind == kMenuEntryOrdinary) {
      m = newMenu(e.text);
      bar->menus.push_back(m);
    }
    readItems(e.items, m, classOf, 1);
    // Each submenu hangs from its item only: on the bar as well it would
    // show as a blank title and be destroyed twice.
    if (m) natives->appendPopup(bar->native, m->native, m->title);
  }
  // Called once every top-level menu is appended.
  if (hooks.barBuilt) hooks.barBuilt(bar->native);
}

void destroyMenuBar() {
  if (!bar) return;
  MenuBar* old = bar;
  // bar is cleared first, so anything the teardown calls sees no menu bar.
  bar = nullptr;
  for (MenuRecord* m : old->menus) destroyMenu(m);
  for (MenuRecord* m : old->submenus) destroyMenu(m);
  // Destroying the bar destroys every menu hanging from it, submenus
  // included.
  natives->destroy(old->native);
  // Records are deleted only after the native bar is gone, since destroy uses the native handles
  // they hold.
  for (MenuRecord* m : old->menus) delete m;
  for (MenuRecord* m : old->submenus) delete m;
  delete old;
}

MenuItemObject* findMenuCommand(uint32_t command) {
  MenuItemObject* found = nullptr;
  // Command 0 is the one given to items that got none, so it never resolves.
  if (command == 0) return nullptr;
  forEachSlot([&](MenuRecord&, MenuSlot& s) {
    if (uint32_t(s.item->command) != command) return false;
    found = s.item;
    return true;
  });
  return found;
}

void enableMenuItemsNamed(const char* name) {
  forEachSlot([&](MenuRecord&, MenuSlot& s) {
    // Does not stop at the first match: every item with the name, at every array index, is
    // enabled.
    if (sameName(s.item->name, std::string_view(name))) s.item->enabled = 1;
    return false;
  });
}

MenuItemObject* findMenuItem(STRING name, int32_t index) {
  MenuItemObject* found = nullptr;
  forEachSlot([&](MenuRecord&, MenuSlot& s) {
    // Both the array index and the name must match. Non-array items carry kNoMenuIndex.
    if (s.item->index != index || !sameName(s.item->name, name)) return false;
    found = s.item;
    return true;
  });
  return found;
}

bool runMenuCommand(uint32_t command, bool full) {
  MenuItemObject* item = findMenuCommand(command);
  if (!item) return false;
  // The hold keeps the item alive while handlers run, since they may close it.
  lockObject(&item->header);
  CleanupScope hold(unlockItem, item);
  bool handled = false;
  if (SubPane* focus = focusPane()) handled = focus->menuCommand(&item->header);
  if (!handled && hooks.frontWindow)
    if (WindowObject* w = hooks.frontWindow()) handled = runMenuHandlers(&w->header, item);
  // Without full, only the focus pane and the front window get a chance, and false means nobody
  // handled it.
  if (!handled && full) {
    if (Object* app = hooks.application ? hooks.application() : nullptr) handled = runMenuHandlers(app, item);
    if (!handled) handled = itemAction(item);
  }
  unlockObject(&item->header);
  return handled;
}

void runEnableMenuItems(bool full) {
  if (!bar) return;
  forEachMenu(disableAll);
  if (full) {
    // Every item is held through the walk because an EnableMenu handler may clone or close items.
    HeldItems held;
    CleanupScope scope(HeldItems::release, &held);
    for (Object* o : held.items) {
      auto* item = reinterpret_cast<MenuItemObject*>(o);
      // A quit item starts enabled, and its own handler may still turn it off.
      if (isQuitItem(item)) item->enabled = 1;
      raisePlain(o, events::MenuItem_EnableMenu);
    }
    HeldItems::release(&held);
  }
  if (SubPane* focus = focusPane()) focus->enableMenus();
  if (hooks.frontWindow)
    if (WindowObject* w = hooks.frontWindow()) raisePlain(&w->header, events::Window_EnableMenuItems);
  if (full && hooks.application)
    if (Object* app = hooks.application()) raisePlain(app, events::Application_EnableMenuItems);
  // Only now is the accumulated enabled state pushed to the native menus.
  forEachMenu(applyAll);
}

void applyMenu(MenuRecord& m) {
  int32_t position = 0;
  // Positions count visible items only. With A visible, B hidden and C visible, A gets 0 and C
  // gets 1, and B keeps its old position.
  for (MenuSlot& s : m.slots) {
    MenuItemObject* item = s.item;
    if (!item->visible) {
      if (item->inserted) natives->removeItem(m.native, item->position);
      item->inserted = 0;
      continue;
    }
    if (!item->inserted) {
      // A new item takes the menu's state, which it then gives up to the
      // steps below.
      natives->insertItem(m.native, position, uint32_t(item->command), menuLabel(item, s.shortcut),
                          s.submenu ? s.submenu->native : nullptr, isSeparator(item));
      item->inserted = 1;
      item->appliedEnabled = 1;
      item->appliedChecked = 0;
    }
    item->position = position++;
  }
  // The enabled and checked passes run after all insertions, so every position they use is final.
  for (MenuSlot& s : m.slots) {
    MenuItemObject* item = s.item;
    if (!item->inserted || item->enabled == item->appliedEnabled) continue;
    natives->enableItem(m.native, item->position, item->enabled != 0);
    item->appliedEnabled = item->enabled != 0;
  }
  for (MenuSlot& s : m.slots) {
    MenuItemObject* item = s.item;
    if (!item->inserted || item->checked == item->appliedChecked) continue;
    natives->checkItem(m.native, item->position, item->checked != 0);
    item->appliedChecked = item->checked != 0;
  }
}

MenuItemObject* cloneMenuItem(STRING name) {
  MenuRecord* menu = nullptr;
  size_t at = 0;
  MenuItemObject* source = nullptr;
  std::vector<int32_t> indexes;
  // The lambda never returns true, so all slots are scanned. The clone follows the last match and
  // gets the smallest index not in use: with indexes 0, 1 and 3 it gets 2.
  forEachSlot([&](MenuRecord& m, MenuSlot& s) {
    if (!sameName(s.item->name, name)) return false;
    menu = &m;
    at = size_t(&s - m.slots.data());
    source = s.item;
    indexes.push_back(s.item->index);
    return false;
  });
  if (!source) return nullptr;
  int32_t n = 0;
  while (std::find(indexes.begin(), indexes.end(), n) != indexes.end()) ++n;
  // The position is provisional. The item is not in the native menu until applyMenu inserts it.
  MenuItemObject* item = newItem(source->header.cls, menu, source->position + 1);
  if (!item) return nullptr;
  // The command key is not copied, so the clone has no shortcut.
  for (auto [to, from] : {std::pair{&item->name, source->name}, {&item->text, source->text},
                          {&item->balloonHelp, source->balloonHelp},
                          {&item->disabledBalloonHelp, source->disabledBalloonHelp}})
    stringAssign(*to, from);
  item->index = n;
  item->inserted = 0;
  menu->slots.insert(menu->slots.begin() + ptrdiff_t(at) + 1, MenuSlot{item, nullptr, {}});
  // This hold goes to the caller. RuntimeCloneMenu passes it on to the image without locking
  // again.
  lockObject(&item->header);
  return item;
}

void closeMenuItem(MenuItemObject* item) {
  if (!item) return;
  // One hold is dropped only when the item was found in a menu, so a second close unlocks nothing.
  if (detach(item)) unlockObject(&item->header);
}

void setMenuItemText(MenuItemObject* item, STRING value) {
  if (!item) {
    failedAssertion(kTextOfMissingItem);
    return;
  }
  stringAssign(item->text, value);
  // The text is always stored. The native label changes only for an item currently in its menu.
  if (!item->inserted) return;
  forEachSlot([&](MenuRecord& m, MenuSlot& s) {
    if (s.item != item) return false;
    natives->setItemText(m.native, item->position, menuLabel(item, s.shortcut));
    return true;
  });
}

void destroyMenuItem(Object* o, ClassRecord*) {
  auto* item = reinterpret_cast<MenuItemObject*>(o);
  // Assigning null to every string field releases each one the item held.
  for (STRING* s : {&item->name, &item->text, &item->balloonHelp, &item->disabledBalloonHelp, &item->tag,
                    &item->commandKey})
    stringAssign(*s, nullptr);
}

}  // namespace zv

using zv::MenuItemObject;

namespace {
MenuItemObject* asItem(zv::Object* o) { return reinterpret_cast<MenuItemObject*>(o); }
// Every item handed to the image carries one extra hold. Null passes through as null.
zv::Object* held(MenuItemObject* item) {
  if (item) zv::lockObject(&item->header);
  return item ? &item->header : nullptr;
}
}  // namespace

// Looks up a non-array item by name.
extern "C" zv::Object* RuntimeMenuReference(zv::STRING name) { return held(zv::findMenuItem(name, zv::kNoMenuIndex)); }

extern "C" zv::Object* RuntimeMenuArrayReference(zv::STRING name, int32_t index) {
  return held(zv::findMenuItem(name, index));
}

extern "C" zv::Object* RuntimeCloneMenu(zv::STRING name) {
  MenuItemObject* item = zv::cloneMenuItem(name);
  return item ? &item->header : nullptr;
}

extern "C" void RuntimeCloseMenuItem(zv::Object* item) { zv::closeMenuItem(asItem(item)); }

extern "C" void RuntimeEnableMenu(zv::Object* item) {
  // Only the flag changes. The native menu follows at the next applyMenu.
  if (item) asItem(item)->enabled = 1;
}

// The cycle is the runtime's own, run before each menu opens: the image's
// call has nothing left to do.
extern "C" void enableMenuItems() {}

extern "C" zv::STRING menuItemTextGetter(zv::Object* item, int32_t) {
  zv::STRING s = item ? asItem(item)->text : nullptr;
  // The caller receives the text with its own lock taken.
  zv::stringLock(s);
  return s;
}

extern "C" void menuItemTextSetter(zv::Object* item, int32_t, zv::STRING text) {
  zv::setMenuItemText(asItem(item), text);
}

extern "C" void menuItemCommandKeySetter(zv::Object* item, int32_t, zv::STRING key) {
  // Only the stored key changes. Nothing native is touched here.
  if (item) zv::stringAssign(asItem(item)->commandKey, key);
}
