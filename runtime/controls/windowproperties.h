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
