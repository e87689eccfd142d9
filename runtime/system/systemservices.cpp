/*
 * Answers the runtime's queries about screens, fonts, modifier keys, the mouse and the single
 * Keyboard and System objects by asking desktop(). Screens and font names are read once into the
 * file-level Lists and served from there until forgetSystemLists drops them. Every object handed
 * out comes with a lock that the caller gives back with unlockObject.
 */
#include "system/systemservices.h"

#include <string>
#include <vector>

#include "objects/builtins.h"
#include "system/desktop.h"
#include "system/keycodes.h"

namespace zv {
namespace {

// Bits a Keyboard modifier query names, e.g. Shift is 0x0200; kModifierBits masks away any other
// bit.
constexpr uint16_t kCommandBit = 0x0100, kShiftBit = 0x0200, kOptionBit = 0x0800, kControlBit = 0x1000;
constexpr uint16_t kModifierBits = kCommandBit | kShiftBit | kOptionBit | kControlBit;
constexpr int32_t kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12, kVkLeftWin = 0x5B, kVkRightWin = 0x5C;
constexpr int32_t kVkEscape = 0x1B;

// The current event's modifier bits, zero until setEventModifiers is first called.
uint16_t modifiers;

struct Lists {
  bool screensBuilt = false;
  std::vector<ScreenObject*> screens;
  bool fontsBuilt = false;
  std::vector<std::string> fonts;
};
Lists lists;

// The monitors as the system lists them; when it lists none, one screen of
// the primary desktop, whichever index was asked for first.
void buildScreens() {
  // The flag is set before the desktop is asked, so a build that made no screens is not retried
  // until forgetSystemLists clears it.
  if (lists.screensBuilt) return;
  lists.screensBuilt = true;
  std::vector<ScreenArea> areas = desktop().monitors();
  if (areas.empty()) areas.push_back(desktop().primaryScreen());
  for (const ScreenArea& a : areas) {
    auto* s = reinterpret_cast<ScreenObject*>(createObject(builtinClass("Screen")));
    // A screen whose object could not be made is skipped, which moves every later monitor down one
    // index.
    if (!s) continue;
    s->left = a.left, s->top = a.top, s->width = a.width, s->height = a.height, s->depth = a.depth;
    lists.screens.push_back(s);
  }
}

const std::vector<std::string>& fonts() {
  if (!lists.fontsBuilt) {
    // The names keep the desktop's order and duplicates; an empty list also counts as read, since
    // the flag, not the size, records it.
    lists.fonts = desktop().fontNames();
    lists.fontsBuilt = true;
  }
  return lists.fonts;
}

// A single object of a class, made on first use and kept.
Object* single(Object*& slot, const char* className) {
  if (!slot) slot = createObject(builtinClass(className));
  // Each call adds a lock for its caller; the slot's own reference is not given back here, so the
  // object stays for the process.
  if (slot) lockObject(slot);
  return slot;
}
Object* keyboardObject;
Object* systemObject;

}  // namespace

void setEventModifiers(uint16_t m) { modifiers = m; }
uint16_t eventModifiers() { return modifiers; }

void forgetSystemLists() {
  // Gives back only the list's own reference to each screen; locks that getScreen handed out stay
  // with their callers.
  for (ScreenObject* s : lists.screens) unlockObject(&s->header);
  lists = Lists{};
}

}  // namespace zv

using namespace zv;

extern "C" int32_t getScreenCount() {
  const int32_t n = desktop().monitorCount();
  // A count of zero or less reports one screen, as buildScreens then makes a single fallback
  // screen.
  return n > 0 ? n : 1;
}

extern "C" Object* getScreen(int32_t index) {
  buildScreens();
  if (index < 0 || size_t(index) >= lists.screens.size()) return nullptr;
  Object* s = &lists.screens[size_t(index)]->header;
  lockObject(s);
  return s;
}

extern "C" int32_t screenLeftGetter(ScreenObject* s, int32_t) { return s ? s->left : 0; }
extern "C" int32_t screenTopGetter(ScreenObject* s, int32_t) { return s ? s->top : 0; }
extern "C" int32_t screenWidthGetter(ScreenObject* s, int32_t) { return s ? s->width : 0; }
extern "C" int32_t screenHeightGetter(ScreenObject* s, int32_t) { return s ? s->height : 0; }
extern "C" int32_t screenDepthGetter(ScreenObject* s, int32_t) { return s ? s->depth : 0; }

extern "C" int32_t getFontCount() { return int32_t(fonts().size()); }

extern "C" STRING getFontName(int32_t index) {
  const std::vector<std::string>& names = fonts();
  if (index < 0 || size_t(index) >= names.size()) {
    raiseNew("OutOfBoundsException");
    return nullptr;
  }
  const std::string& name = names[size_t(index)];
  return stringMake(name.data(), int32_t(name.size()));
}

// This reads the stored event bits, not the keys now: with state 0x1B00, bit 0x0800 reads true and
// bit 0x0001 reads false.
extern "C" uint8_t modifierKeyGetter(Object*, int32_t bit) { return (eventModifiers() & kModifierBits & bit) != 0; }

extern "C" uint8_t asyncModifierKeyGetter(Object*, int32_t bit) {
  Desktop& d = desktop();
  // Reads the keys at this moment, one bit per call; any other value, including a combination of
  // modifier bits, answers false.
  switch (bit) {
    case kCommandBit: return d.keyDown(kVkLeftWin) || d.keyDown(kVkRightWin);
    case kShiftBit: return d.keyDown(kVkShift);
    case kOptionBit: return d.keyDown(kVkMenu);
    case kControlBit: return d.keyDown(kVkControl);
    default: return false;
  }
}

extern "C" uint8_t keyboardAsyncKeyDown(Object*, uint32_t code) {
  const int32_t vk = virtualKeyForCode(code);
  return vk != kNoVirtualKey && desktop().asyncKeyDown(vk);
}

extern "C" int32_t getMouseX() {
  int32_t x, y;
  desktop().mousePosition(x, y);
  return x;
}

extern "C" int32_t getMouseY() {
  int32_t x, y;
  desktop().mousePosition(x, y);
  return y;
}

extern "C" uint8_t getMouseDown() { return desktop().primaryButtonDown(); }

// The user asks to cancel with Escape, as the system's own dialogs take it.
extern "C" uint8_t getUserCancelled() { return desktop().asyncKeyDown(kVkEscape); }

// This system answers no selector.
extern "C" uint8_t systemGestalt(Object*, int32_t, int32_t* result) {
  if (result) *result = 0;
  return false;
}

extern "C" Object* getKeyboardObject() { return single(keyboardObject, "Sys$Keyboard"); }
extern "C" Object* getSystemObject() { return single(systemObject, "Object"); }
