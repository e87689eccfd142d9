// The plug-in registries: the plug-ins that were entered, the classes and
// global methods that they registered, and the services through which they
// register them.
//
// Registrations are attributed to the current plug-in, the one whose entry
// routine is running; with none they are ignored.  A plug-in's interface
// version gates what it may register: methods from version 1 name their
// routine by its index in the plug-in's exports table, version 2 methods are
// ignored, classes and extensions need version 3.  Declarations and type
// names that do not parse or name no known type are not registered; nothing
// is shown for them.
//
// Plug-in classes are kept here, not in the class-name registry, and are
// completed (super class, size, members) once every plug-in has been entered,
// newest first.  The definitions are the plug-ins' own memory, laid out as
// the plug-in kit's header (zv/plugin.h) documents; they must outlive the
// registration, as the library does.
#pragma once
#include <cstdint>
#include <string>

#include "objects/classes.h"
#include "plugins/declaration.h"

namespace zv {

struct PluginRecord {
  PluginRecord* next;
  const void* exports;  // entries of three words; the second is a routine
  int32_t version;
  int32_t bookkeeping[4];  // -1, -1, 0, 0 at load; read by nobody
};

// A new plug-in record (version 1) at the front of the list, made current.
PluginRecord* beginPlugin();
void endPlugin();
PluginRecord* currentPlugin();

// Definitions as plug-ins lay them out: 32-bit words.
struct MethodDefinition {
  void* routine;  // version 1: the index of an exports-table entry
  void* assignRoutine;
  const char* declaration;
};

inline void* const kAutomaticAccessor = reinterpret_cast<void*>(intptr_t(-1));
constexpr uint32_t kPropertyRedraws = 1;  // controls: invalidate after a set

struct PropertyDefinition {
  uint32_t reserved0;
  const char* name;
  const char* type;
  uint32_t flags;
  void* getter;  // 0, a routine, or kAutomaticAccessor
  void* setter;
  int32_t parameter;  // automatic accessors: the offset within the plug-in's data
  uint32_t reserved[3];
};

struct EventDefinition {
  const char* declaration;  // "Changed(n As Integer) As Boolean"
  EventDeclaration* node;   // written when the event is declared
};

struct HandlerDefinition {
  const char* eventName;
  int32_t exportIndex;
};

struct ClassDefinition {
  uint32_t reserved0;
  const char* name;
  const char* superName;  // null or empty for none
  int32_t dataSize;
  int32_t dataOffset;  // written when the class is completed
  ObjectRoutine constructor;
  ObjectRoutine destructor;
  PropertyDefinition* properties;
  int32_t propertyCount;
  MethodDefinition* methods;
  int32_t methodCount;
  EventDefinition* events;
  int32_t eventCount;
  HandlerDefinition* handlers;
  int32_t handlerCount;
  const char* interfaces;  // "a,b"
};

#if defined(__i386__)
static_assert(sizeof(MethodDefinition) == 12);
static_assert(sizeof(PropertyDefinition) == 40);
static_assert(sizeof(ClassDefinition) == 64);
#endif

// Adds a definition's members to c; automatic accessors address the field at
// dataOffset + the property's parameter.  A control's redrawing properties
// get the invalidating setters.
void addPluginMembers(ClassRecord* c, PropertyDefinition* properties, int32_t propertyCount, MethodDefinition* methods,
                      int32_t methodCount, int32_t dataOffset, bool control);
void addPluginEvents(ClassRecord* c, EventDefinition* defs, int32_t count);

// A plug-in class, or else a plug-in control, by name (case folded), or null.
ClassRecord* findPluginClass(STRING name);
ClassRecord* findPluginClass(const char* name);
// A class of the registry or of the plug-ins.
ClassRecord* findKnownClass(const char* name);

// The first global method whose declaration text equals `declaration`.
MethodRecord* findGlobalMethod(const char* declaration);

// The parsed declaration of a method that a plug-in registered, or null.
const Declaration* pluginDeclaration(const MethodRecord* m);

// Completes every class queued by PluginRegisterClass, newest first (a
// plug-in super class before its subclasses).
void completePluginClasses();

// Forgets every plug-in and registration (tests start afresh).
void resetPluginRegistries();

}  // namespace zv

extern "C" {
void RegisterPluginVersion(int32_t version);
void RegisterPluginExports(const void* table);
void PluginRegisterMethod(zv::MethodDefinition* definition);
void PluginRegisterClass(zv::ClassDefinition* definition);
void PluginRegisterClassExtension(zv::ClassDefinition* definition);
}
