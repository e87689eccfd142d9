#include "controls/plugincontrol.h"

#include "ui/controlservices.h"
#include "ui/runtimeview.h"
#include "ui/shortcuts.h"

namespace zv {

namespace {

OpenNativePane openNative;

Rect16 ownRect(const SubPane* p) { return {0, 0, int16_t(p->rect.height()), int16_t(p->rect.width())}; }

// The control holds the reference its pane was made with; the window's
// view holds the other until it closes.
void forgetPane(Object* o) {
  auto* c = reinterpret_cast<ControlObject*>(o);
  PluginPane* p = pluginPaneOf(c);
  if (!p) return;
  p->control = nullptr;
  c->pane = nullptr;
  p->release();
}

void createPaneHandler(Object* o) { createPluginPane(reinterpret_cast<ControlObject*>(o)); }

}  // namespace

PluginPane::PluginPane(SubPane* parent, ControlObject* c, const ControlDefinition* d)
    : SubPane(parent, c->tabPanelIndex, c->bounds), control(c), definition(d) {}

PluginPane::~PluginPane() { shortcuts().remove(reinterpret_cast<uintptr_t>(this), kShortcutPane); }

// Presses, drags and releases reach the plug-in in the control's own
// coordinates; the tree hands them over in the window's.
bool PluginPane::mouseDown(int32_t x, int32_t y, uint16_t) {
  const ControlBehaviour* b = definition->behaviour;
  if (!control || !enabled || !b || !b->mouseDown) return false;
  if ((definition->flags & kControlTakesFocus) != 0) setFocus(this);
  if (!b->mouseDown(&control->header, x - rect.left, y - rect.top)) return false;
  beginTracking(this);
  return true;
}

void PluginPane::mouseDrag(int32_t x, int32_t y) {
  const ControlBehaviour* b = definition->behaviour;
  if (control && b && b->mouseDrag) b->mouseDrag(&control->header, x - rect.left, y - rect.top);
}

void PluginPane::mouseUp(int32_t x, int32_t y) {
  const ControlBehaviour* b = definition->behaviour;
  if (control && b && b->mouseUp) b->mouseUp(&control->header, x - rect.left, y - rect.top);
}

bool PluginPane::canTakeFocus() { return control && enabled && (definition->flags & kControlTakesFocus) != 0; }

PluginPane* pluginPaneOf(const ControlObject* c) { return c ? dynamic_cast<PluginPane*>(c->pane) : nullptr; }

void createPluginPane(ControlObject* c) {
  if (!c || c->pane || !c->window || !c->window->view) return;
  const ControlDefinition* d = pluginControlOf(&c->header);
  if (!d) return;
  SubPane* view = c->window->view;
  auto* pane = new PluginPane(view, c, d);
  c->pane = pane;
  if (openNative) openNative(pane);
  if (d->behaviour && d->behaviour->opened) d->behaviour->opened(&c->header);
}

void setOpenNativePane(OpenNativePane open) { openNative = open; }

void installPluginControlHooks() {
  PluginControlHooks& h = pluginControlHooks();
  h.createPane = reinterpret_cast<void*>(&createPaneHandler);
  h.forgetPane = forgetPane;
  h.stringSetter = reinterpret_cast<void*>(&stringInvalidateSetter);
  h.boolSetter = reinterpret_cast<void*>(&boolInvalidateSetter);
  h.intSetter = reinterpret_cast<void*>(&intInvalidateSetter);
  h.objSetter = reinterpret_cast<void*>(&objInvalidateSetter);
}

}  // namespace zv

using namespace zv;

extern "C" void ZOVAInvalidateControl(ControlObject* c) {
  if (c && c->pane) invalidatePaneRect(c->pane, ownRect(c->pane));
}

// The rectangle is in the control's own coordinates, as the plug-in draws.
extern "C" void ZOVAInvalidateControlRect(ControlObject* c, int32_t left, int32_t top, int32_t width,
                                          int32_t height) {
  if (!c || !c->pane || width <= 0 || height <= 0) return;
  invalidatePaneRect(c->pane, {int16_t(top), int16_t(left), int16_t(top + height), int16_t(left + width)});
}

extern "C" void ZOVASetSpecialBackground(ControlObject* c, int32_t on) {
  PluginPane* p = pluginPaneOf(c);
  if (!p || p->windowBackground == (on != 0)) return;
  p->windowBackground = on != 0;
  ZOVAInvalidateControl(c);
}

// A new control's caption is its name, as the development tool gives it.
extern "C" STRING PluginDefaultControlCaption(ControlObject* c) {
  if (!c || !c->name) return nullptr;
  stringLock(c->name);
  return c->name;
}

// The shortcut text ("Ctrl+B") presses and releases the control, as the
// shortcuts of panes do; an empty or null text takes it away.  The shortcut
// lives as long as the control's pane.
extern "C" void ZOVASetAccelerator(ControlObject* c, const char* text) {
  PluginPane* p = pluginPaneOf(c);
  if (!p) return;
  const auto target = reinterpret_cast<uintptr_t>(static_cast<SubPane*>(p));
  if (text && *text) shortcuts().add(target, kShortcutPane, text);
  else shortcuts().remove(target, kShortcutPane);
}
