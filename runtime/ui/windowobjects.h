// The fields of Window and Control objects as compiled images lay them out
// after the object header.  Images read and write these offsets directly,
// so the layouts are fixed by static_assert.
#pragma once
#include <cstddef>
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"
#include "ui/geometry.h"
#include "values/collection.h"

namespace zv {

class RuntimeViewWindow;
class SubPane;

struct WindowObject {
  Object header;
  uint8_t visible, closeBox, growIcon, zoomIcon;
  RuntimeViewWindow* view;  // null before the window is built and after it closes
  Rect16 bounds;            // screen coordinates of the client area
  Rect16 lastBounds;        // what the previous Resized or Moved saw
  Rect16 normalBounds;      // given back when FullScreen ends
  STRING title;
  Object* backdrop;
  void* backdropPalette;
  int32_t frame;
  int32_t placement;
  int32_t backColor;
  int16_t minWidth, minHeight, maxWidth, maxHeight;
  Object* mouseCursor;
  STRING balloonHelp;
  uint8_t hasBackColor, menuBarVisible, fullScreen, reserved;
  STRING floaterProcess;
  int32_t macProcId;
  CollectionObject* controls;  // keyed by name (name and index for control arrays)
  void* controlTemplates;
  int32_t spare;
};
static_assert(sizeof(void*) != 4 || sizeof(WindowObject) == 120, "the Window instance size");
static_assert(sizeof(void*) != 4 || offsetof(WindowObject, view) == 28);
static_assert(sizeof(void*) != 4 || offsetof(WindowObject, title) == 56);
static_assert(sizeof(void*) != 4 || offsetof(WindowObject, minWidth) == 80);
static_assert(sizeof(void*) != 4 || offsetof(WindowObject, controls) == 108);

constexpr int32_t kNoControlIndex = INT32_MIN;

struct ControlObject {
  Object header;
  WindowObject* window;
  SubPane* pane;  // null until the control's native view exists
  STRING name;
  int32_t index;  // kNoControlIndex outside a control array
  int32_t tabPanelIndex;
  uint8_t visible, enabled, autoDeactivate, mouseInside;
  uint8_t internal[2];
  uint8_t lockLeft, lockTop, lockRight, lockBottom;
  Rect16 bounds;  // window coordinates
  RuntimeViewWindow* view;
  WindowObject* ownerWindow;
  Object* mouseCursor;
  STRING balloonHelp, disabledBalloonHelp, helpTag;
  Object* canvas;  // the canvas that encloses the control, if any
};
static_assert(sizeof(void*) != 4 || sizeof(ControlObject) == 92, "the Control instance size");
static_assert(sizeof(void*) != 4 || offsetof(ControlObject, lockLeft) == 50);
static_assert(sizeof(void*) != 4 || offsetof(ControlObject, bounds) == 54);

}  // namespace zv
