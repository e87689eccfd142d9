/*
 * Defines the event objects the header declares, and builds each class's descriptor array from the
 * same X-macro lists. It gathers the control classes into one table, which controlClasses returns
 * for installation alongside the other class tables. Each entry gives a name, an instance size and
 * a superclass, plus events, a constructor and a destructor where the class has them. Entries that
 * leave out events or a destructor get none.
 */
#include "controls/controlclasses.h"

#include "controls/buttons.h"
#include "controls/canvas.h"
#include "controls/drawncontrols.h"
#include "controls/editfield.h"
#include "controls/listbox.h"
#include "controls/tabpanel.h"
#include "controls/popupmenu.h"

namespace zv {

namespace events {
// Expands every list with ZV_DEFINE_EVENT, giving the definitions for the header's declarations,
// named class_event as in events::Canvas_Paint.
ZV_CONTROLS_EVENTS(ZV_DEFINE_EVENT)
}  // namespace events

namespace {

// Each descriptor array comes from the same list as the event objects, so a class's descriptors
// and event objects change together when its list does.
const EventDescriptor kPushButtonEvents[] = {ZV_PUSHBUTTON_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kCheckBoxEvents[] = {ZV_CHECKBOX_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kRadioButtonEvents[] = {ZV_RADIOBUTTON_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kListboxEvents[] = {ZV_LISTBOX_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kEditFieldEvents[] = {ZV_EDITFIELD_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kScrollBarEvents[] = {ZV_SCROLLBAR_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kSliderEvents[] = {ZV_SLIDER_EVENTS(ZV_EVENT_DESCRIPTOR)};
// Canvas's four descriptors come from ZV_CANVAS_EVENTS: Paint, MouseDown, MouseDrag and MouseUp.
const EventDescriptor kCanvasEvents[] = {ZV_CANVAS_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kPopupMenuEvents[] = {ZV_POPUPMENU_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kTabPanelEvents[] = {ZV_TABPANEL_EVENTS(ZV_EVENT_DESCRIPTOR)};

// Line derives from Control, not RectControl: its position is its end points.
const BuiltinClass kClasses[] = {
    {.name = "PushButton",
     .instanceSize = 120,
     .super = "RectControl",
     .events = kPushButtonEvents,
     .destructor = destroyButton},
    {.name = "CheckBox",
     .instanceSize = 132,
     .super = "RectControl",
     .events = kCheckBoxEvents,
     .destructor = destroyButton},
    {.name = "RadioButton",
     .instanceSize = 124,
     .super = "RectControl",
     .events = kRadioButtonEvents,
     .destructor = destroyButton},
    {.name = "GroupBox", .instanceSize = 108, .super = "RectControl", .destructor = destroyButton},
    {.name = "StaticText", .instanceSize = 120, .super = "RectControl", .destructor = destroyStaticText},
    {.name = "Slider", .instanceSize = 120, .super = "RectControl", .events = kSliderEvents},
    {.name = "ScrollBar", .instanceSize = 120, .super = "RectControl", .events = kScrollBarEvents},
    {.name = "ProgressBar", .instanceSize = 100, .super = "RectControl"},
    {.name = "TabPanel",
     .instanceSize = 124,
     .super = "RectControl",
     .events = kTabPanelEvents,
     .destructor = destroyTabPanel},
    {.name = "Rectangle", .instanceSize = 108, .super = "RectControl"},
    {.name = "Oval", .instanceSize = 104, .super = "RectControl"},
    {.name = "RoundRectangle", .instanceSize = 108, .super = "RectControl"},
    {.name = "Line", .instanceSize = 116, .super = "Control"},
    {.name = "EditField",
     .instanceSize = 140,
     .super = "RectControl",
     .events = kEditFieldEvents,
     .constructor = constructEditField,
     .destructor = destroyEditField},
    {.name = "Listbox",
     .instanceSize = 544,
     .super = "RectControl",
     .events = kListboxEvents,
     .constructor = constructListbox,
     .destructor = destroyListbox},
    {.name = "PopupMenu",
     .instanceSize = 124,
     .super = "RectControl",
     .events = kPopupMenuEvents,
     .constructor = constructPopupMenu,
     .destructor = destroyPopupMenu},
    {.name = "Canvas",
     .instanceSize = 104,
     .super = "RectControl",
     .events = kCanvasEvents,
     .destructor = destroyCanvas},
    {.name = "Sys$CheckBoxAction", .instanceSize = 32, .destructor = destroyActionPart},
    {.name = "Sys$RadioButtonAction", .instanceSize = 32, .destructor = destroyActionPart},
    {.name = "Sys$ListboxAction", .instanceSize = 32, .destructor = destroyListActionPart},
    {.name = "listSelectionProvider", .instanceSize = 32},
    {.name = "listColumnValueProvider", .instanceSize = 36},
    {.name = "sys$popupRowTag", .instanceSize = 32, .destructor = destroyPopupRowTag},
};

}  // namespace

// The table's Canvas size, 104, is the size canvas.h's static_assert checks for CanvasObject when
// pointers are 4 bytes; the two must change together.
ClassTable controlClasses() { return kClasses; }

}  // namespace zv
