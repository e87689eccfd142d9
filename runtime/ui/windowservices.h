// The services of windows and controls that store into the language
// object and, once the native view exists, apply the value to it.
//
// Properties are read and written through (object, parameter) getters and
// (object, parameter, value) setters.  The position properties share one
// getter and one setter whose parameter selects the field.
#pragma once
#include <cstdint>

#include "ui/windowobjects.h"

namespace zv {

enum PositionField : int32_t { kPosLeft = 0, kPosTop = 1, kPosWidth = 2, kPosHeight = 3 };

int32_t rectField(const Rect16& r, int32_t field);

// Hides or shows the menu bar (and the taskbar) as the view's window asks.
void applyMenuBarVisible(RuntimeViewWindow* view);
// Left and Top move the rectangle; Width and Height move its right or
// bottom edge.
void setRectField(Rect16& r, int32_t field, int32_t value);

}  // namespace zv

extern "C" {
uint8_t WindowVisibleGetter(zv::WindowObject* w, int32_t);
void WindowVisibleSetter(zv::WindowObject* w, int32_t, uint8_t visible);
zv::STRING windowTitleGetter(zv::WindowObject* w, int32_t);
void windowTitleSetter(zv::WindowObject* w, int32_t, zv::STRING title);
int32_t windowPosGetter(zv::WindowObject* w, int32_t field);
void windowPosSetter(zv::WindowObject* w, int32_t field, int32_t value);
int32_t windowBackColorGetter(zv::WindowObject* w, int32_t);
void windowBackColorSetter(zv::WindowObject* w, int32_t, int32_t color);
uint8_t windowHasBackColorGetter(zv::WindowObject* w, int32_t);
void windowHasBackColorSetter(zv::WindowObject* w, int32_t, uint8_t on);
int32_t windowFrameGetter(zv::WindowObject* w, int32_t);
void windowFrameSetter(zv::WindowObject* w, int32_t, int32_t frame);
int32_t windowPlacementGetter(zv::WindowObject* w, int32_t);
void windowPlacementSetter(zv::WindowObject* w, int32_t, int32_t placement);
uint8_t windowCloseBoxGetter(zv::WindowObject* w, int32_t);
void windowCloseBoxSetter(zv::WindowObject* w, int32_t, uint8_t on);
uint8_t windowGrowIconGetter(zv::WindowObject* w, int32_t);
void windowGrowIconSetter(zv::WindowObject* w, int32_t, uint8_t on);
uint8_t windowZoomIconGetter(zv::WindowObject* w, int32_t);
void windowZoomIconSetter(zv::WindowObject* w, int32_t, uint8_t on);
int32_t windowControlCountGetter(zv::WindowObject* w, int32_t);
zv::Object* windowControl(zv::WindowObject* w, int32_t index);
void* windowHWNDGetter(zv::WindowObject* w, int32_t);
int32_t getWindowCount();
zv::Object* getWindow(int32_t index);
void RuntimeShowWindow(zv::WindowObject* w);
void RuntimeHideWindow(zv::WindowObject* w);
void RuntimeCloseWindow(zv::WindowObject* w);
uint8_t windowFullScreenGetter(zv::WindowObject* w, int32_t);
void windowFullScreenSetter(zv::WindowObject* w, int32_t, uint8_t on);
uint8_t windowMenusVisibleGetter(zv::WindowObject* w, int32_t);
void windowMenusVisibleSetter(zv::WindowObject* w, int32_t, uint8_t visible);
zv::Object* controlWindowGetter(zv::ControlObject* c, int32_t);
int32_t ctlPosGetter(zv::ControlObject* c, int32_t field);
void ctlPosSetter(zv::ControlObject* c, int32_t field, int32_t value);
}
