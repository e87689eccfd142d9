// The design-time properties of windows and controls, as descriptors name
// them, and setting a property from its text.
//
// The built-in property lists of Window, Control and RectControl go onto
// their class records at installation, so that a property is found the way
// the language finds it: by name (case ignored) in the object's class and
// then its super classes, nearest class first, each list in its own order.
// Image and plug-in classes bring their own lists the same way.
#pragma once
#include <string_view>

#include "objects/object.h"

namespace zv {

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
