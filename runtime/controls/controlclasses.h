// The classes of the controls, and the bound parts that controls hand out
// to stand for one aspect of themselves (a check box's action, a list's
// selection, a list column's value, a popup's row tag).
#pragma once

#include "objects/builtins.h"

// Each X(Class, Event, parameters, result, number) entry gives the parameter list as source text,
// the result type or nullptr when there is none, and a number.
#define ZV_PUSHBUTTON_EVENTS(X) X(PushButton, Action, "", nullptr, 1001)
#define ZV_CHECKBOX_EVENTS(X) X(CheckBox, Action, "", nullptr, 1001)
#define ZV_RADIOBUTTON_EVENTS(X) X(RadioButton, Action, "", nullptr, 1001)

// Of the Listbox events, KeyDown, DragRow and SortColumn answer a Boolean.
#define ZV_LISTBOX_EVENTS(X)                                                      \
  X(Listbox, Change, "", nullptr, 701)                                           \
  X(Listbox, DoubleClick, "", nullptr, 0)                                        \
  X(Listbox, KeyDown, "Key As String", "Boolean", 401)                           \
  X(Listbox, EnableMenuItems, "", nullptr, 0)                                    \
  X(Listbox, ExpandRow, "Row As Integer", nullptr, 0)                            \
  X(Listbox, CollapseRow, "Row As Integer", nullptr, 0)                          \
  X(Listbox, DragRow, "drag As DragItem, row As Integer", "Boolean", 0)          \
  X(Listbox, SortColumn, "column As Integer", "Boolean", 0)                      \
  X(Listbox, CellAction, "Row As Integer, Column As Integer", nullptr, 0)        \
  X(Listbox, GotFocus, "", nullptr, 1004)                                        \
  X(Listbox, LostFocus, "", nullptr, 1005)

#define ZV_EDITFIELD_EVENTS(X)                              \
  X(EditField, KeyDown, "Key As String", "Boolean", 401)   \
  X(EditField, GotFocus, "", nullptr, 1004)                \
  X(EditField, LostFocus, "", nullptr, 1005)               \
  X(EditField, SelChange, "", nullptr, 0)                  \
  X(EditField, TextChange, "", nullptr, 900)               \
  X(EditField, EnableMenuItems, "", nullptr, 0)

#define ZV_SCROLLBAR_EVENTS(X) X(ScrollBar, ValueChanged, "", nullptr, 601)
#define ZV_SLIDER_EVENTS(X) X(Slider, ValueChanged, "", nullptr, 601)

// MouseDown's Boolean decides whether CanvasPane tracks the mouse until the release; Paint
// receives the Graphics to draw with.
#define ZV_CANVAS_EVENTS(X)                                              \
  X(Canvas, Paint, "g As Graphics", nullptr, 800)                       \
  X(Canvas, MouseDown, "X As Integer, Y As Integer", "Boolean", 501)    \
  X(Canvas, MouseDrag, "X As Integer, Y As Integer", nullptr, 506)      \
  X(Canvas, MouseUp, "X As Integer, Y As Integer", nullptr, 502)

#define ZV_POPUPMENU_EVENTS(X) X(PopupMenu, Change, "", nullptr, 701)
#define ZV_TABPANEL_EVENTS(X) X(TabPanel, Change, "", nullptr, 701)

// This union is expanded twice: here with ZV_DECLARE_EVENT and in controlclasses.cpp with
// ZV_DEFINE_EVENT. A class's events exist only if its list is added here.
#define ZV_CONTROLS_EVENTS(X) \
  ZV_PUSHBUTTON_EVENTS(X)     \
  ZV_CHECKBOX_EVENTS(X)       \
  ZV_RADIOBUTTON_EVENTS(X)    \
  ZV_LISTBOX_EVENTS(X)        \
  ZV_EDITFIELD_EVENTS(X)      \
  ZV_SCROLLBAR_EVENTS(X)      \
  ZV_SLIDER_EVENTS(X)         \
  ZV_CANVAS_EVENTS(X)         \
  ZV_POPUPMENU_EVENTS(X)      \
  ZV_TABPANEL_EVENTS(X)

namespace zv {

namespace events {
ZV_CONTROLS_EVENTS(ZV_DECLARE_EVENT)
}  // namespace events

ClassTable controlClasses();

}  // namespace zv
