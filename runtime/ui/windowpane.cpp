/*
 * Keeps every window pane in one global list, newest first: the constructor pushes onto the head
 * and the destructor unlinks. A window pane holds what only a window has: a back colour, the focus
 * it remembers across deactivation, named attributes and Tab navigation among its direct children.
 * keyboardStep routes a key press in order: the shortcut table, then the focus pane, then the
 * window, then Tab, Return and Escape. Shortcut targets are reached only through the
 * ShortcutActions function pointers, which other layers fill in.
 */
#include "ui/windowpane.h"

#include "text/namefold.h"
#include "ui/shortcuts.h"

namespace zv {

namespace {
WindowPane* windowPanes;
ShortcutActions actions;
constexpr uint32_t kVkTab = 9, kVkReturn = 13, kVkEscape = 27;
}  // namespace

WindowPane* firstWindowPane() { return windowPanes; }
ShortcutActions& shortcutActions() { return actions; }

// A null handle returns null at once, rather than matching some pane whose native handle is still
// null.
WindowPane* findWindowPane(void* n) {
  if (!n) return nullptr;
  for (WindowPane* w = windowPanes; w; w = w->nextWindow)
    if (w->native == n) return w;
  return nullptr;
}

WindowPane::WindowPane(Rect16 contentBounds, int32_t k) : SubPane(nullptr, 0, contentBounds), kind(k) {
  normalBounds = contentBounds;
  nextWindow = windowPanes;
  windowPanes = this;
}

// Walking a pointer-to-pointer unlinks the head and a middle entry by the same path.
WindowPane::~WindowPane() {
  for (WindowPane** p = &windowPanes; *p; p = &(*p)->nextWindow)
    if (*p == this) {
      *p = nextWindow;
      break;
    }
}

void WindowPane::setBackColor(uint32_t color) {
  const uint32_t ref = colorRef(color);
  // Repaints only when the flag or the converted colour changes.
  if (backColorSet_ && backColorRef_ == ref) return;
  backColorSet_ = true;
  backColorRef_ = ref;
  nativePanes().invalidate(native);
}

void WindowPane::clearBackColor() {
  if (!backColorSet_) return;
  backColorSet_ = false;
  nativePanes().invalidate(native);
}

void WindowPane::activate() {
  active = true;
  // Every child hears of the activation before the focus is chosen.
  for (SubPane* c = firstChild; c; c = c->nextSibling) c->setState(kStateWindowActivated);
  // Kinds 1 and 7 return here without moving the focus.
  if (kind == 1 || kind == 7) return;
  // The remembered pane is used only if it is still visible; otherwise the first child that can
  // take the focus, otherwise the window itself.
  SubPane* target = rememberedFocus && rememberedFocus->isVisible() ? rememberedFocus : nullptr;
  for (SubPane* c = firstChild; c && !target; c = c->nextSibling)
    if (c->canTakeFocus()) target = c;
  setFocus(target ? target : this);
}

void WindowPane::deactivate() {
  SubPane* f = focusPane();
  if (f && f->root() == this) {
    // The focus is remembered only when it lies in this window's tree and is not the window
    // itself, so activate can give it back.
    if (f != this) rememberedFocus = f;
    setFocus(nullptr);
  }
  active = false;
  for (SubPane* c = firstChild; c; c = c->nextSibling) c->setState(kStateWindowDeactivated);
}

bool WindowPane::keyDown(int32_t, int32_t, uint16_t) { return false; }

void WindowPane::close() {
  // Cleared so that a closed window holds no pointer to a child pane.
  rememberedFocus = nullptr;
  SubPane::close();
}

void WindowPane::addNamedAttribute(const std::string& name, int32_t value) {
  // Names compare through sameName, so adding an existing name replaces its value and no name is
  // stored twice.
  for (auto& a : attributes_)
    if (sameName(a.first, name)) {
      a.second = value;
      return;
    }
  attributes_.emplace_back(name, value);
}

int32_t WindowPane::findNamedAttribute(const std::string& name, int32_t otherwise) const {
  for (const auto& a : attributes_)
    if (sameName(a.first, name)) return a.second;
  return otherwise;
}

void WindowPane::tabToNext(bool backwards) {
  std::vector<SubPane*> children;
  for (SubPane* c = firstChild; c; c = c->nextSibling) children.push_back(c);
  int32_t current = -1;
  // current stays -1 when the focus is not a direct child.
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == focusPane()) current = int32_t(i);
  const int32_t next = nextTabStop(int32_t(children.size()), current, backwards,
                                   [&](int32_t i) { return children[i]->canTakeFocus(); });
  // Nothing changes when no stop is found or the focus would not move.
  if (next < 0 || children[next] == focusPane()) return;
  SubPane* target = children[next];
  // Holds a reference to the target while tabFocus and setFocus run on it.
  target->retain();
  target->tabFocus();
  setFocus(target);
  rememberedFocus = target;
  target->release();
}

namespace {

// Each known kind returns true even when its action pointer is unset or the pane is disabled, so
// the key is consumed either way.
bool runShortcut(const Shortcut& s) {
  switch (s.kind()) {
    case kShortcutMenu:
      if (actions.runMenuCommand) actions.runMenuCommand(uint32_t(s.target));
      return true;
    case kShortcutControl: {
      SubPane* p = actions.paneOfNative ? actions.paneOfNative(reinterpret_cast<void*>(s.target)) : nullptr;
      if (p && p->enabled && p->visible) {
        setFocus(p);
        p->press();
      }
      return true;
    }
    case kShortcutTab: {
      SubPane* p = actions.paneOfNative ? actions.paneOfNative(reinterpret_cast<void*>(s.target)) : nullptr;
      if (p && p->enabled && p->isVisible() && actions.selectTab) {
        setFocus(p);
        // The tab index is taken from the high 16 bits of kindWord.
        actions.selectTab(p, int32_t(s.kindWord >> 16));
      }
      return true;
    }
    case kShortcutPane: {
      // target holds the pane itself; a click at (0, 0) is simulated, then tracking ends.
      auto* p = reinterpret_cast<SubPane*>(s.target);
      p->retain();
      p->mouseDown(0, 0, 0);
      p->mouseUp(0, 0);
      endTracking();
      p->release();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool keyboardStep(WindowPane* w, uint32_t vk, uint16_t modifiers, bool inRichEdit) {
  if (!w) return false;
  const std::string text = shortcutText(vk, modifiers);
  if (const Shortcut* s = shortcuts().find(text)) {
    const Shortcut copy = *s;  // acting may change the table
    return runShortcut(copy);
  }
  // Holder releases the window on every return below.
  w->retain();
  struct Holder {
    WindowPane* w;
    ~Holder() { w->release(); }
  } hold{w};
  SubPane* f = focusPane();
  bool refusedByWindow = false;
  if (f && !isModifierKey(vk)) {
    // A modifier key pressed alone never reaches the focus pane.
    if (f->keyDown(int32_t(vk), 0, modifiers)) return true;
    // If the focus pane is the window and it refused the key, the window is not asked a second
    // time.
    refusedByWindow = f == w;
  }
  if (!refusedByWindow && w->keyDown(int32_t(vk), 0, modifiers)) return true;
  switch (vk) {
    case kVkTab:
      // Ctrl+Tab is left for dispatch.
      if (modifiers & kModControl) return false;
      // Plain Tab goes to a rich-edit focus pane that accepts tabs.
      if (!(modifiers & kModShift) && inRichEdit && f && f->acceptsTab()) return false;
      w->tabToNext((modifiers & kModShift) != 0);
      return true;
    case kVkReturn: {
      SubPane* target = f && f->wantsReturnKey() ? f : w->defaultButton();
      if (target) target->press();
      // The button is pressed, yet false lets the key still be dispatched.
      return false;
    }
    case kVkEscape:
      if (SubPane* cancel = w->cancelButton()) {
        cancel->press();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace zv
