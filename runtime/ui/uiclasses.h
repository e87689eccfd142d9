// The classes of the user interface: windows and their kinds, the control
// classes every control derives from, and the menu items.
#pragma once

#include "objects/builtins.h"

// Each row gives the class, the event name, its parameters as declared, its result type (nullptr
// when it returns nothing) and a number.
#define ZV_WINDOW_EVENTS(X)                                         \
  X(Window, Open, "", nullptr, 200)                                \
  X(Window, Close, "", nullptr, 202)                               \
  X(Window, CancelClose, "", "Boolean", 201)                       \
  X(Window, KeyDown, "Key As String", "Boolean", 401)              \
  X(Window, MouseMove, "X As Integer, Y As Integer", nullptr, 503) \
  X(Window, MouseEnter, "", nullptr, 504)                          \
  X(Window, MouseExit, "", nullptr, 505)                           \
  X(Window, Paint, "g As Graphics", nullptr, 800)                  \
  X(Window, MouseDown, "X As Integer, Y As Integer", "Boolean", 501) \
  X(Window, MouseDrag, "X As Integer, Y As Integer", nullptr, 506) \
  X(Window, MouseUp, "X As Integer, Y As Integer", nullptr, 502)   \
  X(Window, EnableMenuItems, "", nullptr, 0)                       \
  X(Window, Resized, "", nullptr, 101)                             \
  X(Window, Moved, "", nullptr, 100)                               \
  X(Window, DropObject, "obj As DragItem", nullptr, 0)             \
  X(Window, Activate, "", nullptr, 205)                            \
  X(Window, Deactivate, "", nullptr, 206)

#define ZV_CONTROL_EVENTS(X)                  \
  X(Control, CreatePane, "", nullptr, 0)      \
  X(Control, Open, "", nullptr, 200)          \
  X(Control, Close, "", nullptr, 202)         \
  X(Control, DropObject, "obj As DragItem", nullptr, 0)

// RectControl repeats the window's mouse move, enter and exit rows under its own class.
#define ZV_RECTCONTROL_EVENTS(X)                                         \
  X(RectControl, MouseMove, "X As Integer, Y As Integer", nullptr, 503) \
  X(RectControl, MouseEnter, "", nullptr, 504)                          \
  X(RectControl, MouseExit, "", nullptr, 505)

#define ZV_CONTEXTUALMENU_EVENTS(X) X(ContextualMenu, Action, "item As String", nullptr, 1001)

#define ZV_MENUITEM_EVENTS(X)               \
  X(MenuItem, Action, "", "Boolean", 1001) \
  X(MenuItem, EnableMenu, "", nullptr, 0)

// QuitMenuItem repeats MenuItem's Action row with the same signature under its own class.
#define ZV_QUITMENUITEM_EVENTS(X) X(QuitMenuItem, Action, "", "Boolean", 1001)

// Every list is expanded together here: with ZV_DECLARE_EVENT below and with ZV_DEFINE_EVENT in
// uiclasses.cpp, so a row added to any list is both declared and defined.
#define ZV_UI_EVENTS(X)       \
  ZV_WINDOW_EVENTS(X)         \
  ZV_CONTROL_EVENTS(X)        \
  ZV_RECTCONTROL_EVENTS(X)    \
  ZV_CONTEXTUALMENU_EVENTS(X) \
  ZV_MENUITEM_EVENTS(X)       \
  ZV_QUITMENUITEM_EVENTS(X)

namespace zv {

namespace events {
ZV_UI_EVENTS(ZV_DECLARE_EVENT)
}  // namespace events

// Returns the built-in table of window, control and menu item classes, with their sizes, events,
// constructors and destructors.
ClassTable uiClasses();

// A window's control templates are made, read and freed by window
// construction, which lives above this layer.
struct WindowObjectHooks {
  // A window's destructor calls this only when both the hook and the window's templates are
  // non-null.
  void (*releaseControlTemplates)(void* templates) = nullptr;
};
// Returns the one hooks object that every caller shares.
WindowObjectHooks& windowObjectHooks();

}  // namespace zv
