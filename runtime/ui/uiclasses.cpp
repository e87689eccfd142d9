#include "ui/uiclasses.h"

#include "ui/contextualmenu.h"
#include "ui/menubar.h"
#include "ui/windowobjects.h"

namespace zv {

namespace events {
ZV_UI_EVENTS(ZV_DEFINE_EVENT)
}  // namespace events

namespace {

WindowObjectHooks objectHooks;

// What a window or control holds is its own: titles, names, help texts,
// the cursor, the backdrop, the control collection and the control
// templates go with it.
void destroyWindow(Object* o, ClassRecord*) {
  auto* w = reinterpret_cast<WindowObject*>(o);
  for (STRING* s : {&w->title, &w->balloonHelp, &w->floaterProcess}) stringAssign(*s, nullptr);
  for (Object** held : {&w->backdrop, &w->mouseCursor, reinterpret_cast<Object**>(&w->controls)}) {
    unlockObject(*held);
    *held = nullptr;
  }
  if (w->controlTemplates && windowObjectHooks().releaseControlTemplates)
    windowObjectHooks().releaseControlTemplates(w->controlTemplates);
  w->controlTemplates = nullptr;
}

void destroyControl(Object* o, ClassRecord*) {
  auto* c = reinterpret_cast<ControlObject*>(o);
  for (STRING* s : {&c->name, &c->balloonHelp, &c->disabledBalloonHelp, &c->helpTag}) stringAssign(*s, nullptr);
  unlockObject(c->mouseCursor);
  c->mouseCursor = nullptr;
}

// A window keeps its menu bar unless the image says otherwise: hiding it
// takes the taskbar away from the whole desktop.
void constructWindow(Object* o, ClassRecord*) { reinterpret_cast<WindowObject*>(o)->menuBarVisible = 1; }

void constructControl(Object* o, ClassRecord*) { reinterpret_cast<ControlObject*>(o)->index = kNoControlIndex; }

const EventDescriptor kWindowEvents[] = {ZV_WINDOW_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kControlEvents[] = {ZV_CONTROL_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kRectControlEvents[] = {ZV_RECTCONTROL_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kContextualMenuEvents[] = {ZV_CONTEXTUALMENU_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kMenuItemEvents[] = {ZV_MENUITEM_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kQuitMenuItemEvents[] = {ZV_QUITMENUITEM_EVENTS(ZV_EVENT_DESCRIPTOR)};

// Dialog and Applet declare nothing of their own: they answer to the
// window's events through their super class.
const BuiltinClass kClasses[] = {
    {.name = "Window",
     .instanceSize = 120,
     .events = kWindowEvents,
     .constructor = constructWindow,
     .destructor = destroyWindow},
    {.name = "Dialog", .instanceSize = 120, .super = "Window"},
    {.name = "Applet", .instanceSize = 120, .super = "Window"},
    {.name = "Control",
     .instanceSize = 92,
     .events = kControlEvents,
     .constructor = constructControl,
     .destructor = destroyControl},
    {.name = "RectControl", .instanceSize = 92, .super = "Control", .events = kRectControlEvents},
    {.name = "ContextualMenu",
     .instanceSize = 100,
     .super = "Control",
     .events = kContextualMenuEvents,
     .destructor = destroyContextualMenu},
    {.name = "MenuItem", .instanceSize = 72, .events = kMenuItemEvents, .destructor = destroyMenuItem},
    {.name = "QuitMenuItem", .instanceSize = 72, .super = "MenuItem", .events = kQuitMenuItemEvents},
};

}  // namespace

ClassTable uiClasses() { return kClasses; }

WindowObjectHooks& windowObjectHooks() { return objectHooks; }

}  // namespace zv
