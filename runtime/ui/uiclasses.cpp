#include "ui/uiclasses.h"

namespace zv {

namespace events {
ZV_UI_EVENTS(ZV_DEFINE_EVENT)
}  // namespace events

namespace {

const EventDescriptor kWindowEvents[] = {ZV_WINDOW_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kControlEvents[] = {ZV_CONTROL_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kRectControlEvents[] = {ZV_RECTCONTROL_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kContextualMenuEvents[] = {ZV_CONTEXTUALMENU_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kQuitMenuItemEvents[] = {ZV_QUITMENUITEM_EVENTS(ZV_EVENT_DESCRIPTOR)};

// Dialog and Applet declare nothing of their own: they answer to the
// window's events through their super class.
const BuiltinClass kClasses[] = {
    {.name = "Window", .instanceSize = 120, .events = kWindowEvents},
    {.name = "Dialog", .instanceSize = 120, .super = "Window"},
    {.name = "Applet", .instanceSize = 120, .super = "Window"},
    {.name = "Control", .instanceSize = 92, .events = kControlEvents},
    {.name = "RectControl", .instanceSize = 92, .super = "Control", .events = kRectControlEvents},
    {.name = "ContextualMenu", .instanceSize = 100, .super = "Control", .events = kContextualMenuEvents},
    {.name = "MenuItem", .instanceSize = 72},
    {.name = "QuitMenuItem", .instanceSize = 72, .super = "MenuItem", .events = kQuitMenuItemEvents},
};

}  // namespace

ClassTable uiClasses() { return kClasses; }

}  // namespace zv
