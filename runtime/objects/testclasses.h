// Tests' stand-ins for an image's classes: a record with a name, a super
// class and an instance size, and nothing else until the test adds it.
#pragma once
#include <cstdint>

#include "objects/classes.h"
#include "text/string.h"

namespace zv::test {

inline ClassRecord* makeClass(const char* name, ClassRecord* super, int32_t size) {
  ClassRecord* c = newClassRecord();
  c->name = stringFromText(name);
  c->super = super;
  c->instanceSize = size;
  return c;
}

}  // namespace zv::test
