// The design-time properties of windows and controls, as descriptors name
// them, and setting a property from its text.
//
// The built-in property lists of Window, Control and RectControl go onto
// their class records at installation, so that a property is found the way
// the language finds it: by name (case ignored) in the object's class and
// then its super classes, nearest class first, each list in its own order.
// Image and plug-in classes bring their own lists the same way.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

enum class PropertyType { Integer, Color, Boolean, String, Class };

// One property of a built-in class's list: the routines take (object,
// parameter) and (object, parameter, value).
struct PropertyRow {
  const char* name;
  PropertyType type;
  void* getter;
  void* setter;
  int32_t parameter = 0;
  const char* className = nullptr;  // for PropertyType::Class
};

template <class F>
void* propertyRoutine(F f) {
  return reinterpret_cast<void*>(f);
}

// Gives the installed built-in class its property list, in the rows'
// order; a class that has one already is left alone.
void installProperties(const char* className, std::span<const PropertyRow> rows);

// Adds the property lists to the installed Window, Control and RectControl
// records; a class that has them already is left alone.
void installWindowProperties();

// What the layers above lend to property setting.
struct PropertyHooks {
  // The image's project item object of that number (bounds-checked: nil
  // for a number that names no item); no reference added.
  Object* (*projectObject)(int32_t item) = nullptr;
};
PropertyHooks& propertyHooks();

// Sets o's property `name` from its text form.  False (and nothing set)
// when no property has the name, it has no setter, or its type has no text
// form.
bool setPropertyFromText(Object* o, std::string_view name, std::string_view value);

}  // namespace zv

// Fields that are only stored: a setter and getter per field width, with
// the byte offset as the property's parameter.  The fields belong to the
// object, so a STRING or object field holds a reference.
extern "C" {
int32_t fieldIntGetter(zv::Object* o, int32_t offset);
void fieldIntSetter(zv::Object* o, int32_t offset, int32_t v);
int32_t fieldShortGetter(zv::Object* o, int32_t offset);
void fieldShortSetter(zv::Object* o, int32_t offset, int32_t v);
uint8_t fieldByteGetter(zv::Object* o, int32_t offset);
void fieldByteSetter(zv::Object* o, int32_t offset, uint8_t v);
zv::STRING fieldStringGetter(zv::Object* o, int32_t offset);
void fieldStringSetter(zv::Object* o, int32_t offset, zv::STRING v);
zv::Object* fieldObjectGetter(zv::Object* o, int32_t offset);
void fieldObjectSetter(zv::Object* o, int32_t offset, zv::Object* v);
}
