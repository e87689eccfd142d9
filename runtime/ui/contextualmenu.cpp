/*
 * Backs the ContextualMenu calls. popupOf creates the native pop-up when it is first needed, and
 * each added row takes the next command number, counting up from kFirstContextualCommand.
 * Resetting the content or destroying the object deletes the pop-up, so the next row or open
 * starts a fresh one from the first number again. Opening tracks the menu over the window's native
 * view, records the chosen command, and passes that command's text to the Action handler, if one
 * exists.
 */
#include "ui/contextualmenu.h"

#include <string>

#include "objects/cleanup.h"
#include "objects/eventtrace.h"
#include "objects/hooks.h"
#include "ui/menubar.h"
#include "ui/runtimeview.h"
#include "ui/uiclasses.h"

namespace zv {

namespace {

ContextualMenuObject* asMenu(Object* o) { return reinterpret_cast<ContextualMenuObject*>(o); }

ContextualPopup* popupOf(ContextualMenuObject* m) {
  if (!m->popup) m->popup = new ContextualPopup{nativeMenus().createPopup(), -1, kFirstContextualCommand};
  return m->popup;
}

void unlockText(void* s) { stringUnlock(static_cast<STRING>(s)); }

}  // namespace

void destroyContextualMenu(Object* o, ClassRecord*) { contextualMenuResetContent(o); }

}  // namespace zv

using namespace zv;

extern "C" void contextualMenuAddRow(Object* o, STRING text) {
  if (!o) return;
  ContextualPopup* p = popupOf(asMenu(o));
  nativeMenus().appendItem(p->native, p->next++, stringCView(text));
}

extern "C" void contextualMenuAddSeparator(Object* o) {
  if (o) nativeMenus().appendSeparator(popupOf(asMenu(o))->native);
}

extern "C" void contextualMenuResetContent(Object* o) {
  ContextualMenuObject* m = o ? asMenu(o) : nullptr;
  if (!m || !m->popup) return;
  nativeMenus().destroy(m->popup->native);
  delete m->popup;
  m->popup = nullptr;
}

extern "C" void contextualMenuOpen(Object* o) {
  if (!o) return;
  ContextualMenuObject* m = asMenu(o);
  ContextualPopup* p = popupOf(m);
  WindowObject* w = m->control.window;
  void* owner = w && w->view ? w->view->native : nullptr;
  const uint32_t chosen = nativeMenus().track(p->native, owner);
  // 0 from track means no row was chosen, and chosen keeps its previous value.
  if (chosen == 0) return;
  p->chosen = int32_t(chosen);
  const std::string text = nativeMenus().commandText(p->native, chosen);
  void* h = findEventHandler(o, events::ContextualMenu_Action);
  if (!h) return;
  // An empty command text reaches the handler as a null STRING.
  STRING item = text.empty() ? nullptr : stringMake(text.data(), int32_t(text.size()));
  CleanupScope scope(unlockText, item);
  traceEvent(o, events::ContextualMenu_Action, text);
  callHandler(h, o, item);
  stringUnlock(item);
}
