// The services of controls and of windows seen as forms: their stored
// properties, finding a control by its key, focus, refreshing, the mouse
// position, and the accessors that plug-ins and compiled code use for
// fields at a known offset.
//
// Like the window services, setters store into the language object first
// and reach the pane only once it exists.  A nil object reads as zero and
// ignores what is written.
#pragma once
#include <cstdint>
#include <string>

#include "ui/windowobjects.h"

namespace zv {

// The key a control is stored under in its window's control collection:
// its name, or name "$" index for an element of a control array.
std::string controlKey(const char* name, int32_t index);

// Marks part of a pane for redrawing; r is in the pane's own coordinates
// (0, 0 is its top-left corner).
void invalidatePaneRect(SubPane* pane, const Rect16& r);

}  // namespace zv

extern "C" {
uint8_t controlVisibleGetter(zv::ControlObject* c, int32_t);
void ControlVisibleSetter(zv::ControlObject* c, int32_t, uint8_t visible);
uint8_t GetControlVisible(zv::ControlObject* c);
void SetControlVisible(zv::ControlObject* c, uint8_t visible);
uint8_t controlEnabledGetter(zv::ControlObject* c, int32_t);
void controlEnabledSetter(zv::ControlObject* c, int32_t, uint8_t enabled);
uint8_t controlLockLeftGetter(zv::ControlObject* c, int32_t);
uint8_t controlLockTopGetter(zv::ControlObject* c, int32_t);
uint8_t controlLockRightGetter(zv::ControlObject* c, int32_t);
uint8_t controlLockBottomGetter(zv::ControlObject* c, int32_t);
void controlLockLeftSetter(zv::ControlObject* c, int32_t, uint8_t on);
void controlLockTopSetter(zv::ControlObject* c, int32_t, uint8_t on);
void controlLockRightSetter(zv::ControlObject* c, int32_t, uint8_t on);
void controlLockBottomSetter(zv::ControlObject* c, int32_t, uint8_t on);
uint8_t controlAutoDeactivateGetter(zv::ControlObject* c, int32_t);
void controlAutoDeactivateSetter(zv::ControlObject* c, int32_t, uint8_t on);
void controlHelpTagSetter(zv::ControlObject* c, int32_t, zv::STRING text);
void controlBalloonHelpSetter(zv::ControlObject* c, int32_t, zv::STRING text);
void controlDisabledBalloonHelpSetter(zv::ControlObject* c, int32_t, zv::STRING text);
void controlMouseCursorSetter(zv::ControlObject* c, int32_t, zv::Object* cursor);
int32_t controlMouseXGetter(zv::ControlObject* c, int32_t);
int32_t controlMouseYGetter(zv::ControlObject* c, int32_t);
void* GetControlHWND(zv::ControlObject* c);
void* controlMacControlHandleGetter(zv::ControlObject* c, int32_t);
zv::Object* getControlWindow(zv::ControlObject* c);
void PluginGetControlBounds(zv::ControlObject* c, zv::Rect16* bounds);

zv::Object* RuntimeControlFetch(zv::WindowObject* w, zv::STRING name);
zv::Object* RuntimeControlReference(zv::WindowObject* w, zv::STRING name);
zv::Object* RuntimeControlArrayItemReference(zv::WindowObject* w, zv::STRING name, int32_t index);
void RuntimeControlRefresh(zv::ControlObject* c);
void RuntimeControlRefreshRect(zv::ControlObject* c, int32_t left, int32_t top, int32_t width, int32_t height);
void RuntimeSetFocus(zv::ControlObject* c);
void clearFocus();
uint8_t IsCMMClick();

void formRefresh(zv::WindowObject* w);
void formRefreshRect(zv::WindowObject* w, int32_t left, int32_t top, int32_t width, int32_t height);
void formSetFocus(zv::WindowObject* w);
void formMouseCursorSetter(zv::WindowObject* w, int32_t, zv::Object* cursor);
int32_t windowMouseXGetter(zv::WindowObject* w, int32_t);
int32_t windowMouseYGetter(zv::WindowObject* w, int32_t);
void* windowWindowPtrGetter(zv::WindowObject* w, int32_t);
void windowBalloonHelpSetter(zv::WindowObject* w, int32_t, zv::STRING text);

// Fields of a control at a byte offset, the setters redrawing the control.
zv::STRING paneStringGetter(zv::ControlObject* c, int32_t offset);
void paneStringSetter(zv::ControlObject* c, int32_t offset, zv::STRING value);
uint8_t paneBoolGetter(zv::ControlObject* c, int32_t offset);
void paneBoolSetter(zv::ControlObject* c, int32_t offset, uint8_t value);
int32_t paneIntGetter(zv::ControlObject* c, int32_t offset);
void paneIntSetter(zv::ControlObject* c, int32_t offset, int32_t value);
zv::Object* paneObjGetter(zv::ControlObject* c, int32_t offset);
void paneObjSetter(zv::ControlObject* c, int32_t offset, zv::Object* value);
int16_t paneShortGetter(zv::ControlObject* c, int32_t offset);
void paneShortSetter(zv::ControlObject* c, int32_t offset, int16_t value);
void stringInvalidateSetter(zv::ControlObject* c, int32_t offset, zv::STRING value);
void boolInvalidateSetter(zv::ControlObject* c, int32_t offset, uint8_t value);
void intInvalidateSetter(zv::ControlObject* c, int32_t offset, int32_t value);
void objInvalidateSetter(zv::ControlObject* c, int32_t offset, zv::Object* value);
}
