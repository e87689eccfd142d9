// The built-in classes: how a subsystem declares the classes it owns, and
// how their records come to exist.
//
// Each subsystem keeps one table of its classes (name, instance size, super
// class, events, constructor, destructor) and start-up installs every table
// in one place.  Nothing here makes a record on first use: a class exists
// once a table naming it has been installed, and builtinClass answers null
// before that.  A super class is named, not pointed to, so that a table may
// name a class of a higher layer's table without including it; supers are
// linked once every table of an installation is in, and a super still
// missing then is linked when a later installation brings it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

#include "objects/classes.h"

namespace zv {

// The instance sizes of these classes are a contract with compiled images:
// an image class stores its own fields after its built-in ancestor's.
constexpr int kBuiltinClassCount = 102;

struct BuiltinClass {
  const char* name;
  int32_t instanceSize;
  const char* super = nullptr;
  std::span<const EventDescriptor> events = {};
  ObjectRoutine constructor = nullptr;
  ObjectRoutine destructor = nullptr;
  const char* alternativeName = nullptr;  // the second name images may use
  bool secondFlag = false;
  bool isInterface = false;
};

using ClassTable = std::span<const BuiltinClass>;

// Makes and registers a record for every class of the tables, declares
// their events and links supers by name.  A table installed before is
// skipped, so tests may install what they need in every set-up.
void installClassTables(std::initializer_list<ClassTable> tables);

// The record of an installed built-in class by its exact name, or null.
ClassRecord* builtinClass(const char* name);

// Event lists are written once, as rows X(Class, Event, parameters, result,
// identifier), in the header of the subsystem that owns the class.  These
// turn a list into the events::Class_Event pointers that code raises with,
// their definitions, and the descriptors a table declares.
//
// Identifiers follow one numbering family: 100s for moving and sizing,
// 200s for opening and closing, 401 keys, 500s the mouse, 601 values, 701
// choices, 800 painting, 900 text, 1001 actions, 1004/1005 focus; events
// outside these families carry 0.
#define ZV_DECLARE_EVENT(cls, event, parameters, result, identifier) extern EventDeclaration* cls##_##event;
#define ZV_DEFINE_EVENT(cls, event, parameters, result, identifier) EventDeclaration* cls##_##event;
#define ZV_EVENT_DESCRIPTOR(cls, event, parameters, result, identifier) \
  EventDescriptor{0, #event, parameters, result, identifier, &events::cls##_##event},

}  // namespace zv
