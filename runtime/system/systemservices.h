// The system services that need no window: the screen and font lists, the
// keyboard's modifier and key state, the mouse, and the single Keyboard and
// System objects.  They ask the system through desktop.h.
//
// The screen list and the font list are built on first use and kept for the
// rest of the process; forgetSystemLists lets a test build them again.
#pragma once
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct ScreenObject {
  Object header;
  int32_t left, top, width, height, depth;
};
static_assert(sizeof(void*) != 4 || sizeof(ScreenObject) == 44, "the Screen instance size");

struct MouseCursorObject {
  Object header;
  void* handle;  // the system's HCURSOR; shared, never destroyed
};
static_assert(sizeof(void*) != 4 || sizeof(MouseCursorObject) == 28, "the MouseCursor instance size");

// The modifier bits of the event being handled; the window layer sets them
// from each input message.
void setEventModifiers(uint16_t modifiers);
uint16_t eventModifiers();

// Drops the screen and font lists (and the screens' objects).
void forgetSystemLists();

}  // namespace zv

extern "C" {
int32_t getScreenCount();
zv::Object* getScreen(int32_t index);
int32_t screenLeftGetter(zv::ScreenObject* s, int32_t);
int32_t screenTopGetter(zv::ScreenObject* s, int32_t);
int32_t screenWidthGetter(zv::ScreenObject* s, int32_t);
int32_t screenHeightGetter(zv::ScreenObject* s, int32_t);
int32_t screenDepthGetter(zv::ScreenObject* s, int32_t);
int32_t getFontCount();
zv::STRING getFontName(int32_t index);
uint8_t modifierKeyGetter(zv::Object* keyboard, int32_t bit);
uint8_t asyncModifierKeyGetter(zv::Object* keyboard, int32_t bit);
uint8_t keyboardAsyncKeyDown(zv::Object* keyboard, uint32_t code);
int32_t getMouseX();
int32_t getMouseY();
uint8_t getMouseDown();
uint8_t getUserCancelled();
uint8_t systemGestalt(zv::Object* system, int32_t selector, int32_t* result);
zv::Object* getKeyboardObject();
zv::Object* getSystemObject();
}
