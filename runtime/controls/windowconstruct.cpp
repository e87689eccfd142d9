/*
 * Builds a Window object from a parsed descriptor, and clones controls from templates kept on that
 * window. createWindow sets the window's stored properties, picks the window kind and placement
 * from its Frame and opens the view through the openView hook. buildView then makes every control,
 * gives each its pane, binds controls together, and raises the controls' Open events before the
 * window's. buildControls keeps one template per control name, holding the first control's class
 * and property pairs in a list hung on the window, and RuntimeCloneControlReference replays those
 * pairs on a new object under the next free key. Objects fetched from the controls collection are
 * references that each step unlocks.
 */
#include "controls/windowconstruct.h"

#include <memory>
#include <string>
#include <vector>

#include "binding/interfaces.h"
#include "objects/builtins.h"
#include "objects/classes.h"
#include "objects/classlist.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "controls/drawncontrols.h"
#include "controls/progressbar.h"
#include "controls/rangecontrol.h"
#include "controls/tabpanel.h"
#include "controls/windowproperties.h"
#include "text/namefold.h"
#include "ui/controlservices.h"
#include "ui/propertytext.h"
#include "ui/uiclasses.h"
#include "ui/windowservices.h"
#include "values/collection.h"

namespace zv {

namespace {

// The table that constructionHooks hands out; createWindow reads openView from it, and a null
// openView leaves the window without a view.
ConstructionHooks hooks;

// What cloning replays: the class and the pairs of the first control of a
// name, in descriptor order.
struct ControlTemplate {
  std::string name;
  // kNoControlIndex when the control's entry had no Index pair; cloning then numbers the copy
  // instead of filling array slots.
  int32_t index;
  ClassRecord* cls;
  // Every pair of the entry, Name and Index included, so a replay sets them again.
  std::vector<PropertyPair> pairs;
};

using TemplateList = std::vector<ControlTemplate>;

// Installed as the window's releaseControlTemplates hook; it frees the list that templatesOf
// created.
void releaseTemplates(void* templates) { delete static_cast<TemplateList*>(templates); }

TemplateList& templatesOf(WindowObject* w) {
  // The list is made on first use, so a window that never records a template carries none.
  if (!w->controlTemplates) w->controlTemplates = new TemplateList;
  return *static_cast<TemplateList*>(w->controlTemplates);
}

const ControlTemplate* findTemplate(WindowObject* w, std::string_view name) {
  // A window without a list answers null without one being created; names match through sameName,
  // so "BUTTON1" finds the Button1 template.
  if (!w->controlTemplates) return nullptr;
  for (const ControlTemplate& t : templatesOf(w))
    if (sameName(t.name, name)) return &t;
  return nullptr;
}

ClassRecord* classNamed(const char* name) { return builtinClass(name); }

bool isControl(const Object* o) { return o && objectIsa(o, classNamed("Control")); }
bool isCanvas(const Object* o) {
  // Canvas may be absent from the class tables; a null class then gives false instead of reaching
  // objectIsa.
  ClassRecord* canvas = classNamed("Canvas");
  return o && canvas && objectIsa(o, canvas);
}

// Runs o's handler for e and returns its result, tracing the event first; 0 when o has no handler.
uint32_t raise(Object* o, EventDeclaration* e) {
  void* h = findEventHandler(o, e);
  if (!h) return 0;
  traceEvent(o, e, "");
  return callImage(h, o);
}

// A control class whose own code has not landed has no CreatePane: its
// controls stay without a pane, and the first of them says so, once per
// class, as an unbuilt service does.
void reportUnbuiltControl(const Object* o) {
  // Classes already reported, kept for the life of the process, so each built-in class reports at
  // most once.
  static std::vector<const ClassRecord*> reported;
  const ClassRecord* c = o->cls;
  while (c && !c->builtIn) c = c->super;
  for (const ClassRecord* r : reported)
    if (r == c) return;
  reported.push_back(c);
  const std::string what = std::string(c ? stringCView(c->name) : "Control") + " control (not built yet)";
  failedAssertion(internalCheck(what.c_str(), 0));
}

// The pane steps of construction for one control: CreatePane, then the
// stored state that the pane could not see yet.
void createPane(ControlObject* c) {
  // CreatePane is looked up as an ordinary event handler, such as one that registerCreatePane
  // installs.
  if (void* h = findEventHandler(&c->header, events::Control_CreatePane)) {
    traceEvent(&c->header, events::Control_CreatePane, "");
    callImage(h, &c->header);
  } else {
    reportUnbuiltControl(&c->header);
  }
  // A CreatePane that made no pane ends the steps here.
  SubPane* pane = c->pane;
  if (!pane) return;
  // Tab page, Visible and Enabled were set on the control before any pane existed, so they are
  // copied onto the pane now.
  pane->tabPanelIndex = c->tabPanelIndex;
  if (!c->visible) pane->setState(kStateHide);
  if (!c->enabled) pane->setState(kStateDisable);
  // The earlier layout hook is freed before the bridge replaces it, so a second createPane on the
  // same pane does not leave one behind.
  delete pane->layoutHook;
  pane->layoutHook = new ControlEventBridge(c);
}

// The enclosing canvas of c: of the canvases made before it that hold its
// bounds, the last one.
void findCanvas(WindowObject* w, ControlObject* c) {
  const int32_t n = collectionCount(w->controls);
  // c is not in the collection yet, so only earlier canvases count, and containment includes
  // touching edges. A later enclosing canvas overwrites an earlier one: with outer {0,0,200,200}
  // then inner {10,10,100,100}, a control at {20,20,40,40} ends with inner.
  for (int32_t i = 1; i <= n; ++i) {
    Object* o = collectionIdxItem(w->controls, i);
    if (isCanvas(o)) {
      const Rect16& r = reinterpret_cast<ControlObject*>(o)->bounds;
      if (c->bounds.left >= r.left && c->bounds.top >= r.top && c->bounds.right <= r.right &&
          c->bounds.bottom <= r.bottom)
        c->canvas = o;
    }
    // Each fetched item is a reference, released whether or not it was a canvas.
    unlockObject(o);
  }
}

void addControl(WindowObject* w, Object* o, const std::string& key) {
  // The key is a runtime string, held only for the add.
  STRING k = stringMake(key.data(), int32_t(key.size()));
  collectionAdd(w->controls, o, k);
  stringUnlock(k);
}

// A control's view fields before its properties are set.
void attach(ControlObject* c, WindowObject* w, bool cloned) {
  // pane starts null, so the check after CreatePane sees only a pane that CreatePane made.
  c->pane = nullptr;
  c->view = w->view;
  c->window = w;
  c->ownerWindow = w;
  c->internal[0] = 1;
  // internal[1] tells a clone (1) from a control the descriptor made (0).
  c->internal[1] = cloned ? 1 : 0;
  c->mouseInside = 0;
}

void buildControls(WindowObject* w, const WindowDescriptor& d) {
  for (const ControlEntry& entry : d.controls) {
    Object* o = RuntimeNewObject(entry.classIndex);
    // An object the runtime cannot make is skipped and gets no key.
    if (!o) continue;
    // Non-control objects still get their properties and a key, but no view fields, canvas, pane
    // or Open.
    const bool control = isControl(o);
    auto* c = reinterpret_cast<ControlObject*>(o);
    if (control) attach(c, w, false);
    std::string name;
    int32_t index = kNoControlIndex;
    ControlTemplate t{{}, 0, o->cls, {}};
    // Pairs are applied in descriptor order. Name and Index are also read out for the key, the
    // last of each winning, and a missing Index leaves kNoControlIndex.
    for (const PropertyPair& p : entry.properties) {
      if (sameName(p.first, "Index")) index = integerFromText(p.second);
      else if (sameName(p.first, "Name")) name = p.second;
      t.pairs.push_back(p);
      setPropertyFromText(o, p.first, p.second);
    }
    // Only the first control of a name becomes its template; later array elements add nothing. New
    // templates go to the front of the list.
    if (!findTemplate(w, name)) {
      t.name = name;
      t.index = index;
      auto& all = templatesOf(w);
      all.insert(all.begin(), std::move(t));
    }
    if (control) {
      // Runs after all pairs, so the bounds that the containment test uses are final.
      findCanvas(w, c);
      c->index = index;
    }
    // The test shows Button1 with index 0 keyed "Button1$0" and an unindexed Solo keyed "Solo".
    addControl(w, o, controlKey(name.c_str(), index));
    unlockObject(o);
  }
}

// The object at a 0-based ordinal of the collection, or null; a reference
// for the caller.
Object* ordinal(WindowObject* w, int32_t n) {
  // Bindings count from 0 and the collection from 1; a negative or past-the-end ordinal gives
  // null, so that binding is skipped.
  if (n < 0 || n >= collectionCount(w->controls)) return nullptr;
  return collectionIdxItem(w->controls, n + 1);
}

// A named part of o, as o's getBoundPart gives it, in place of o; null
// when o has no such part.
Object* boundPart(Object* o, const std::string& part) {
  // With no part name, o comes back as it is, together with the caller's reference.
  if (part.empty() || !o) return o;
  // Otherwise o's reference is given up, and only what getBoundPart returns comes back; without
  // that routine the result is null.
  void* get = lookUpInterfaceMethod(o, Interface::bindingPartInterface, "getBoundPart");
  Object* result = nullptr;
  if (get) {
    STRING text = stringMake(part.data(), int32_t(part.size()));
    result = reinterpret_cast<Object*>(uintptr_t(callImage(get, o, text)));
    stringUnlock(text);
  }
  unlockObject(o);
  return result;
}

void bind(WindowObject* w, const BindingEntry& b) {
  // The binder runs only when both ends resolve; both ends are unlocked either way.
  Object* source = boundPart(ordinal(w, b.source), b.sourcePart);
  Object* target = boundPart(ordinal(w, b.target), b.targetPart);
  if (source && target) {
    // A fresh binder for each binding; its bind routine, when the class implements
    // bindingInterface, receives source, then target.
    Object* binder = RuntimeNewObject(b.binderClass);
    if (void* bindRoutine = lookUpInterfaceMethod(binder, Interface::bindingInterface, "bind"))
      callImage(bindRoutine, binder, source, target);
    unlockObject(binder);
  }
  unlockObject(source);
  unlockObject(target);
}

// Everything of the view after its window pane exists.
void buildView(WindowObject* w, const WindowDescriptor& d) {
  // All controls exist before any pane, binding or Open, so canvases and bindings can refer to
  // every control.
  buildControls(w, d);
  const int32_t n = collectionCount(w->controls);
  // Each loop checks w->view again, so a step that leaves the window without a view stops the
  // rest.
  for (int32_t i = 1; i <= n && w->view; ++i) {
    Object* o = collectionIdxItem(w->controls, i);
    if (isControl(o)) createPane(reinterpret_cast<ControlObject*>(o));
    unlockObject(o);
  }
  if (!w->view) return;
  if (w->hasBackColor) w->view->setBackColor(uint32_t(w->backColor));
  // Bindings come after panes and before any Open: CreatePane, bind, control Opens, then window
  // Open.
  for (const BindingEntry& b : d.bindings) bind(w, b);
  // The count is read on every pass because the collection can change while Open handlers run.
  for (int32_t i = 1; i <= collectionCount(w->controls) && w->view; ++i) {
    Object* o = collectionIdxItem(w->controls, i);
    if (isControl(o)) raise(o, events::Control_Open);
    unlockObject(o);
  }
  if (w->view) raise(&w->header, events::Window_Open);
  // A visible window is redrawn once everything is in place.
  if (w->view && w->visible) nativePanes().invalidate(w->view->native);
}

}  // namespace

ConstructionHooks& constructionHooks() { return hooks; }

void registerCreatePane(const char* className, void (*routine)(Object*)) {
  // A class that is not installed is passed over silently.
  if (ClassRecord* c = builtinClass(className))
    addEventHandler(c, stringFromText("CreatePane"), 0, reinterpret_cast<void*>(routine));
}

void installWindowConstruction() {
  installWindowProperties();
  installRangeProperties();
  installProgressProperties();
  installTabPanelProperties();
  installDrawnProperties();
  // Lets window release free the template list that this file attaches.
  windowObjectHooks().releaseControlTemplates = releaseTemplates;
}

FrameKind frameKind(int32_t frame) {
  // Indexed by Frame, each entry {kind, placement}; a frame outside 0 to 7 falls back to entry 0,
  // so Frame 8 or -1 gives kind 8 and placement 4.
  static const FrameKind kKinds[] = {{8, 4}, {3, 2}, {2, 2}, {1, 0}, {4, 2}, {5, 2}, {6, 4}, {9, 0}};
  return frame >= 0 && frame < 8 ? kKinds[frame] : kKinds[0];
}

WindowObject* createWindow(const WindowDescriptor& d, Object** slot) {
  ClassRecord* cls = imageClass(d.classIndex);
  ClassRecord* window = builtinClass("Window");
  // An unknown class index or a non-Window class is refused before any object exists.
  if (!cls || !window || !inheritsFrom(cls, window)) {
    failedAssertion(kWindowOfNonWindowClass);
    if (slot) *slot = nullptr;
    return nullptr;
  }
  auto* w = reinterpret_cast<WindowObject*>(createObject(cls));
  // The slot is filled before any setter runs, so setters that consult it already see the window.
  if (slot) *slot = &w->header;
  bool fullScreen = false;
  // An unknown or read-only pair does not stop the pairs after it; a later duplicate overrides an
  // earlier one.
  for (const PropertyPair& p : d.properties) {
    // FullScreen needs the view; it is applied once there is one.
    if (sameName(p.first, "FullScreen")) fullScreen = booleanFromText(p.second);
    else setPropertyFromText(&w->header, p.first, p.second);
  }
  const FrameKind kind = frameKind(w->frame);
  // A nonzero Placement wins; 0 takes the frame's default.
  const int32_t placement = w->placement ? w->placement : kind.placement;
  // The collection exists even when no view opens, so the release path always finds one.
  w->controls = reinterpret_cast<CollectionObject*>(createObject(builtinClass("Collection")));
  if (hooks.openView && hooks.openView(w, kind.kind, placement)) {
    // Both remembered bounds start from the bounds that the properties set.
    w->lastBounds = w->normalBounds = w->bounds;
    buildView(w, d);
  }
  // Each tab panel shows the controls of its current page only.
  if (w->view) showTabPages(w);
  if (fullScreen && w->view) windowFullScreenSetter(w, 0, 1);
  // Without a view, the window's own reference is given up and the slot cleared, so callers see
  // nil.
  if (w->view) return w;
  if (slot) *slot = nullptr;
  unlockObject(&w->header);
  return nullptr;
}

}  // namespace zv

using namespace zv;

extern "C" Object* RuntimeCreateWindow(const uint8_t* descriptor, Object** slot) {
  uint32_t length;
  WindowDescriptor d;
  // The stream after the 4-byte length prefix is parsed only when descriptorLength accepts it;
  // either failure clears the slot without making anything.
  if (!descriptorLength(descriptor, 4, length) || !readWindowStream(descriptor + 4, length, d)) {
    if (slot) *slot = nullptr;
    return nullptr;
  }
  WindowObject* w = createWindow(d, slot);
  return w ? &w->header : nullptr;
}

extern "C" Object* RuntimeCloneControlReference(WindowObject* w, STRING name) {
  if (!w) {
    failedAssertion(kCloneInNilWindow);
    return nullptr;
  }
  const ControlTemplate* t = findTemplate(w, stringCView(name));
  if (!t || !w->controls) return nullptr;
  const ControlTemplate tpl = *t;  // replaying may run setters that add templates
  STRING ownKey = nullptr;
  {
    const std::string k = controlKey(tpl.name.c_str(), tpl.index);
    ownKey = stringMake(k.data(), int32_t(k.size()));
  }
  // The template's original control, fetched by the key buildControls gave it; null once that key
  // has been removed.
  Object* own = collectionItem(w->controls, ownKey);
  stringUnlock(ownKey);
  Object* o = createObject(tpl.cls);
  const bool control = isControl(o);
  auto* c = reinterpret_cast<ControlObject*>(o);
  if (control) {
    attach(c, w, true);
    // A clone shares the original's canvas instead of searching.
    if (isControl(own)) c->canvas = reinterpret_cast<ControlObject*>(own)->canvas;
  }
  // The smallest free element of the array; a control that is no array
  // element gets a number no other clone of it has.
  static int32_t uniqueNumber = 0;
  int32_t n = 0;
  // Probes the key name$i and drops the reference at once, reporting only whether the key is in
  // use.
  auto taken = [&](int32_t i) {
    const std::string k = tpl.name + "$" + std::to_string(i);
    STRING key = stringMake(k.data(), int32_t(k.size()));
    Object* there = collectionItem(w->controls, key);
    stringUnlock(key);
    unlockObject(there);
    return there != nullptr;
  };
  // With Button1$0 and Button1$1 present, an array clone gets 2; after $1 is removed, the next
  // gets 1. The counter is static, so unindexed numbers keep rising across windows.
  if (tpl.index == kNoControlIndex) {
    do n = ++uniqueNumber; while (taken(n));
  } else {
    while (taken(n)) ++n;
  }
  // Every clone is keyed name$n, unindexed ones too.
  addControl(w, o, tpl.name + "$" + std::to_string(n));
  // Replayed Name and Index pairs bring back the first control's values; index is overwritten with
  // n afterwards.
  for (const PropertyPair& p : tpl.pairs) setPropertyFromText(o, p.first, p.second);
  if (control) {
    c->index = n;
    c->ownerWindow = isControl(own) ? reinterpret_cast<ControlObject*>(own)->ownerWindow : w;
    createPane(c);
    raise(o, events::Control_Open);
  }
  unlockObject(own);
  // The creation reference goes to the caller.
  return o;
}
