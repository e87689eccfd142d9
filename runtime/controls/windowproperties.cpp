/*
 * Builds property lists for the built-in Window, Control and RectControl classes from static rows,
 * links them onto class records, finds a property by name up the superclass chain, and sets one
 * from its text form. Rows name a getter and setter taking (object, parameter[, value]). Plain
 * stored fields share generic routines whose parameter is the field's byte offset.
 * setPropertyFromText converts the text according to the property's type and calls the setter
 * through one shared signature, looking up object values through a hook filled by the layers
 * above.
 */
#include "controls/windowproperties.h"

#include <cstring>
#include <string>

#include "objects/builtins.h"
#include "objects/classes.h"
#include "plugins/declaration.h"
#include "text/namefold.h"
#include "ui/controlservices.h"
#include "ui/propertytext.h"
#include "ui/windowobjects.h"
#include "ui/windowservices.h"

namespace zv {

namespace {

// The single hooks instance, reached through propertyHooks().
PropertyHooks hooks;

template <class T>
T loadField(Object* o, int32_t offset) {
  T v{};
  // A null object reads as a zeroed T; memcpy reads at any offset regardless of alignment.
  if (o) std::memcpy(&v, reinterpret_cast<uint8_t*>(o) + offset, sizeof v);
  return v;
}
template <class T>
void storeField(Object* o, int32_t offset, T v) {
  // A store into a null object is ignored.
  if (o) std::memcpy(reinterpret_cast<uint8_t*>(o) + offset, &v, sizeof v);
}

}  // namespace

extern "C" {
int32_t fieldIntGetter(Object* o, int32_t offset) { return loadField<int32_t>(o, offset); }
void fieldIntSetter(Object* o, int32_t offset, int32_t v) { storeField(o, offset, v); }
// The 16-bit field is sign-extended to 32 bits.
int32_t fieldShortGetter(Object* o, int32_t offset) { return loadField<int16_t>(o, offset); }
// The value is truncated to 16 bits: 40000 is stored and read back as -25536.
void fieldShortSetter(Object* o, int32_t offset, int32_t v) { storeField(o, offset, int16_t(v)); }
STRING fieldStringGetter(Object* o, int32_t offset) {
  STRING s = loadField<STRING>(o, offset);
  // The caller gets its own reference to the string.
  stringLock(s);
  return s;
}
void fieldStringSetter(Object* o, int32_t offset, STRING v) {
  if (!o) return;
  STRING held = loadField<STRING>(o, offset);
  // stringAssign works on a local copy of the field, so the result is written back.
  stringAssign(held, v);
  storeField(o, offset, held);
}
Object* fieldObjectGetter(Object* o, int32_t offset) {
  Object* v = loadField<Object*>(o, offset);
  lockObject(v);
  return v;
}
void fieldObjectSetter(Object* o, int32_t offset, Object* v) {
  if (!o) return;
  Object* old = loadField<Object*>(o, offset);
  // Locking the new value before unlocking the old keeps it alive when both are the same object.
  lockObject(v);
  storeField(o, offset, v);
  unlockObject(old);
}
uint8_t fieldByteGetter(Object* o, int32_t offset) { return loadField<uint8_t>(o, offset); }
// Any nonzero value is stored as 1.
void fieldByteSetter(Object* o, int32_t offset, uint8_t v) { storeField(o, offset, uint8_t(v != 0)); }
}

namespace {

extern "C" {
// Adapts the window's control-count getter to the (object, parameter) shape every row's getter is
// called with.
int32_t windowControlCount(Object* o, int32_t) { return windowControlCountGetter(reinterpret_cast<WindowObject*>(o), 0); }
}

using Type = PropertyType;
using Row = PropertyRow;

template <class F>
void* routine(F f) {
  // Rows keep routines of differing signatures as void*; each caller casts back to the shape that
  // fits the row's type.
  return reinterpret_cast<void*>(f);
}

// A field's byte offset, passed as the row parameter to the field routines.
#define W_FIELD(f) int32_t(offsetof(WindowObject, f))
#define C_FIELD(f) int32_t(offsetof(ControlObject, f))

// Window's list, in its order.
const Row kWindowRows[] = {
    {"Visible", Type::Boolean, routine(WindowVisibleGetter), routine(WindowVisibleSetter)},
    {"Left", Type::Integer, routine(windowPosGetter), routine(windowPosSetter), kPosLeft},
    {"Top", Type::Integer, routine(windowPosGetter), routine(windowPosSetter), kPosTop},
    {"Width", Type::Integer, routine(windowPosGetter), routine(windowPosSetter), kPosWidth},
    {"Height", Type::Integer, routine(windowPosGetter), routine(windowPosSetter), kPosHeight},
    {"Placement", Type::Integer, routine(windowPlacementGetter), routine(windowPlacementSetter)},
    {"Title", Type::String, routine(windowTitleGetter), routine(windowTitleSetter)},
    {"FullScreen", Type::Boolean, routine(windowFullScreenGetter), routine(windowFullScreenSetter)},
    {"MenuBarVisible", Type::Boolean, routine(windowMenusVisibleGetter), routine(windowMenusVisibleSetter)},
    {"CloseBox", Type::Boolean, routine(windowCloseBoxGetter), routine(windowCloseBoxSetter)},
    {"GrowIcon", Type::Boolean, routine(windowGrowIconGetter), routine(windowGrowIconSetter)},
    {"ZoomIcon", Type::Boolean, routine(windowZoomIconGetter), routine(windowZoomIconSetter)},
    {"Frame", Type::Integer, routine(windowFrameGetter), routine(windowFrameSetter)},
    {"Backdrop", Type::Class, routine(fieldObjectGetter), routine(fieldObjectSetter), W_FIELD(backdrop), "Picture"},
    {"HasBackColor", Type::Boolean, routine(windowHasBackColorGetter), routine(windowHasBackColorSetter)},
    {"BackColor", Type::Color, routine(windowBackColorGetter), routine(windowBackColorSetter)},
    {"BalloonHelp", Type::String, routine(fieldStringGetter), routine(windowBalloonHelpSetter), W_FIELD(balloonHelp)},
    {"MinWidth", Type::Integer, routine(fieldShortGetter), routine(fieldShortSetter), W_FIELD(minWidth)},
    {"MinHeight", Type::Integer, routine(fieldShortGetter), routine(fieldShortSetter), W_FIELD(minHeight)},
    {"MaxWidth", Type::Integer, routine(fieldShortGetter), routine(fieldShortSetter), W_FIELD(maxWidth)},
    {"MaxHeight", Type::Integer, routine(fieldShortGetter), routine(fieldShortSetter), W_FIELD(maxHeight)},
    {"MacProcId", Type::Integer, routine(fieldIntGetter), routine(fieldIntSetter), W_FIELD(macProcId)},
    {"MouseCursor", Type::Class, routine(fieldObjectGetter), routine(formMouseCursorSetter), W_FIELD(mouseCursor),
     "MouseCursor"},
    {"ControlCount", Type::Integer, routine(windowControlCount), nullptr},
    {"FloaterProcess", Type::String, routine(fieldStringGetter), routine(fieldStringSetter), W_FIELD(floaterProcess)},
    {"MouseX", Type::Integer, routine(windowMouseXGetter), nullptr},
    {"MouseY", Type::Integer, routine(windowMouseYGetter), nullptr},
    {"MacWindowPtr", Type::Integer, routine(windowWindowPtrGetter), nullptr},
    {"WinHWND", Type::Integer, routine(windowHWNDGetter), nullptr},
};

// Rows with a null setter are read-only, and setPropertyFromText returns false for them; Handle
// and MacControlHandle share one getter.
const Row kControlRows[] = {
    {"Name", Type::String, routine(fieldStringGetter), routine(fieldStringSetter), C_FIELD(name)},
    {"Index", Type::Integer, routine(fieldIntGetter), routine(fieldIntSetter), C_FIELD(index)},
    {"HelpTag", Type::String, routine(fieldStringGetter), routine(controlHelpTagSetter), C_FIELD(helpTag)},
    {"BalloonHelp", Type::String, routine(fieldStringGetter), routine(controlBalloonHelpSetter), C_FIELD(balloonHelp)},
    {"DisabledBalloonHelp", Type::String, routine(fieldStringGetter), routine(controlDisabledBalloonHelpSetter),
     C_FIELD(disabledBalloonHelp)},
    {"TabPanelIndex", Type::Integer, routine(fieldIntGetter), routine(fieldIntSetter), C_FIELD(tabPanelIndex)},
    {"MouseCursor", Type::Class, routine(fieldObjectGetter), routine(controlMouseCursorSetter), C_FIELD(mouseCursor),
     "MouseCursor"},
    {"MouseX", Type::Integer, routine(controlMouseXGetter), nullptr},
    {"MouseY", Type::Integer, routine(controlMouseYGetter), nullptr},
    {"Window", Type::Class, routine(controlWindowGetter), nullptr, 0, "Window"},
    {"MacControlHandle", Type::Integer, routine(controlMacControlHandleGetter), nullptr},
    {"Handle", Type::Integer, routine(controlMacControlHandleGetter), nullptr},
};

// The four position rows share one getter and setter, and the row parameter picks the side.
const Row kRectControlRows[] = {
    {"Visible", Type::Boolean, routine(controlVisibleGetter), routine(ControlVisibleSetter)},
    {"Left", Type::Integer, routine(ctlPosGetter), routine(ctlPosSetter), kPosLeft},
    {"Top", Type::Integer, routine(ctlPosGetter), routine(ctlPosSetter), kPosTop},
    {"Width", Type::Integer, routine(ctlPosGetter), routine(ctlPosSetter), kPosWidth},
    {"Height", Type::Integer, routine(ctlPosGetter), routine(ctlPosSetter), kPosHeight},
    {"Enabled", Type::Boolean, routine(controlEnabledGetter), routine(controlEnabledSetter)},
    {"AutoDeactivate", Type::Boolean, routine(controlAutoDeactivateGetter), routine(controlAutoDeactivateSetter)},
    {"LockLeft", Type::Boolean, routine(controlLockLeftGetter), routine(controlLockLeftSetter)},
    {"LockTop", Type::Boolean, routine(controlLockTopGetter), routine(controlLockTopSetter)},
    {"LockRight", Type::Boolean, routine(controlLockRightGetter), routine(controlLockRightSetter)},
    {"LockBottom", Type::Boolean, routine(controlLockBottomGetter), routine(controlLockBottomSetter)},
};

// Null for a Class row whose class is not installed, which makes install drop the row.
const void* typeOf(const Row& row) {
  switch (row.type) {
    case Type::Integer: return primitiveType("Integer");
    case Type::Color: return primitiveType("Color");
    case Type::Boolean: return primitiveType("Boolean");
    case Type::String: return primitiveType("String");
    case Type::Class: return builtinClass(row.className);
  }
  return nullptr;
}

void install(const char* className, std::span<const Row> rows) {
  ClassRecord* c = builtinClass(className);
  // A missing class is skipped, and a class that already has a list keeps it, so repeated calls
  // add no duplicates.
  if (!c || c->properties) return;
  // tail points at the last next link, so rows are appended in their order without walking the
  // list.
  PropertyRecord** tail = &c->properties;
  for (const Row& row : rows) {
    // A property whose class is not installed (a test that leaves out the
    // graphics classes) cannot be typed, and is left out with it.
    const void* type = typeOf(row);
    if (!type) continue;
    auto* p = new PropertyRecord{nullptr, stringFromText(row.name), const_cast<void*>(type), row.getter, row.setter,
                                 row.parameter};
    *tail = p;
    tail = &p->next;
  }
}

const PropertyRecord* findProperty(const ClassRecord* c, std::string_view name) {
  // The nearest class is searched first, so a subclass's property hides a super's property of the
  // same name; within one class the first row wins.
  for (; c; c = c->super)
    for (const PropertyRecord* p = c->properties; p; p = p->next)
      if (sameName(p->name, name)) return p;
  return nullptr;
}

using Setter = void (*)(Object*, int32_t, uintptr_t);

}  // namespace

PropertyHooks& propertyHooks() { return hooks; }

void installProperties(const char* className, std::span<const PropertyRow> rows) { install(className, rows); }

void installWindowProperties() {
  install("Window", kWindowRows);
  install("Control", kControlRows);
  install("RectControl", kRectControlRows);
}

bool setPropertyFromText(Object* o, std::string_view name, std::string_view value) {
  // A null object finds no property, so the call returns false.
  const PropertyRecord* p = o ? findProperty(o->cls, name) : nullptr;
  if (!p || !p->setter || !p->type) return false;
  const auto set = reinterpret_cast<Setter>(p->setter);
  // The type's leading int32 tells a class record apart from a primitive type.
  if (*static_cast<const int32_t*>(p->type) == kClassKind) {
    // An object value names a project item by number; 0 is nil.
    const int32_t item = integerFromText(value);
    // Text "0", or an unset hook, gives nil, which the setter receives as 0.
    Object* v = item && hooks.projectObject ? hooks.projectObject(item) : nullptr;
    set(o, p->parameter, reinterpret_cast<uintptr_t>(v));
    return true;
  }
  if (isPrimitiveType(p->type, kTypeInteger) || isPrimitiveType(p->type, kTypeColor)) {
    set(o, p->parameter, uintptr_t(uint32_t(integerFromText(value))));
    return true;
  }
  if (isPrimitiveType(p->type, kTypeBoolean)) {
    set(o, p->parameter, booleanFromText(value) ? 1 : 0);
    return true;
  }
  if (isPrimitiveType(p->type, kTypeString)) {
    // The setter takes what it keeps from the new STRING, and then the reference made here is
    // dropped.
    STRING s = stringMake(value.data(), int32_t(value.size()));
    set(o, p->parameter, reinterpret_cast<uintptr_t>(s));
    stringUnlock(s);
    return true;
  }
  // The type has no text form, so nothing is set.
  return false;
}

}  // namespace zv
