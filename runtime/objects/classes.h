// Class records and the class-name registry.
//
// Every object points to a class record: built-in classes are made by the
// runtime at start-up, plug-in classes when plug-ins register, image classes
// by RuntimeInit from the image's class list.  Records live until the
// process ends.  The record's layout is read by compiled images and plug-ins
// and is fixed here field by field.
//
// Lists hang off the record as singly linked nodes, link first.  Names are
// STRINGs; names compare through the name fold table.
#pragma once
#include <cstdint>

#include "text/string.h"

namespace zv {

struct ClassRecord;
struct Object;

// Constructors and destructors: called with (object, the record that owns
// the routine).
using ObjectRoutine = void (*)(Object*, ClassRecord*);

constexpr int32_t kClassKind = 3;

struct PropertyRecord {
  PropertyRecord* next;
  STRING name;
  void* type;  // a class record, or a primitive type descriptor
  void* getter;
  void* setter;
  int32_t parameter;
};

struct EventParameter {
  STRING name;
  STRING type;
};

struct MethodRecord {
  MethodRecord* next;
  STRING name;
  void* routine;
  void* assignRoutine;
  STRING declaration;
};

struct EventDeclaration {
  EventDeclaration* next;
  STRING name;
  STRING parameters;  // "X As Integer, Y As Integer"
  STRING returnType;  // null when the event returns nothing
  int32_t parameterCount;
  EventParameter* parameterList;
};

struct EventHandlerRecord {
  EventHandlerRecord* next;
  STRING eventName;
  int32_t eventNumber;  // 0 for built-in events
  void* routine;
};

struct MenuHandlerRecord {
  MenuHandlerRecord* next;
  STRING itemName;
  void* routine;
};

struct InterfaceEntry {
  InterfaceEntry* next;
  ClassRecord* interfaceClass;
  void** dispatch;  // indexed from 1 by the interface's method number
  int32_t dispatchCount;
};

struct ClassRecord {
  int32_t kind;  // kClassKind
  ClassRecord* super;
  void** virtualTable;
  int32_t interfaceStamp;
  int32_t virtualCount;
  STRING name;
  STRING alternativeName;
  uint8_t builtIn;
  uint8_t secondFlag;
  uint8_t pluginBytes[2];  // copied from a registering plug-in
  int32_t instanceSize;
  PropertyRecord* properties;
  MethodRecord* methods;
  EventDeclaration* events;
  EventHandlerRecord* handlers;
  MenuHandlerRecord* menuHandlers;
  InterfaceEntry* interfaces;
  uint8_t isInterface;
  ObjectRoutine constructor;
  ObjectRoutine destructor;
  ClassRecord* registryLink;
  int32_t spare;  // -1
};

#if defined(__i386__)
static_assert(sizeof(ClassRecord) == 80);
static_assert(__builtin_offsetof(ClassRecord, name) == 20);
static_assert(__builtin_offsetof(ClassRecord, instanceSize) == 32);
static_assert(__builtin_offsetof(ClassRecord, constructor) == 64);
#endif

// A built-in event, as the static tables declare it: six 32-bit fields.
struct EventDescriptor {
  uint32_t flags;
  const char* name;
  const char* parameters;
  const char* returnType;
  int32_t identifier;
  EventDeclaration** slot;  // receives the declaration node
};
#if defined(__i386__)
static_assert(sizeof(EventDescriptor) == 24);
#endif

// A record with the defaults: kind 3, instance size 24, everything else empty.
ClassRecord* newClassRecord();

// The registry: every built-in and plug-in class by name (and alternative
// name), and the list of all records.
void registerClass(ClassRecord* c);
ClassRecord* findClass(const char* name);
ClassRecord* findClass(STRING name);
ClassRecord* allClasses();  // through registryLink

// Code that changes a class's events, handlers or super class outside the
// functions below calls handlersChanged, so that cached look-ups are redone.
void handlersChanged();

// Declares the events of a static table on c, setting each slot.
void declareEvents(ClassRecord* c, const EventDescriptor* events, int count);
EventDeclaration* newEventDeclaration(STRING name, STRING parameters, STRING returnType);

// Pushes a handler on the front of c's handler list.
void addEventHandler(ClassRecord* c, STRING eventName, int32_t eventNumber, void* routine);
void addMenuHandler(ClassRecord* c, STRING itemName, void* routine);
// Appends a method (methods stay in declaration order).
void addMethod(ClassRecord* c, STRING name, void* routine, void* assignRoutine);
void addInterface(ClassRecord* c, ClassRecord* interfaceClass);
// Puts an event declaration at the front of c's declared events.
void declareEvent(ClassRecord* c, EventDeclaration* e);

// c is t or a subclass of t.
bool inheritsFrom(const ClassRecord* c, const ClassRecord* t);
// Some class of c's chain implements the interface t.
bool implementsInterface(const ClassRecord* c, const ClassRecord* t);

// The nearest class name of c's chain that is not empty, or null.
STRING nearestClassName(const ClassRecord* c);

// The generation of interface dispatch tables; advanced before each build.
// (Re)builds c's tables when its stamp is older; false if a table could not
// be completed (a method of the interface that nothing in c's chain has).
bool buildDispatchTables(ClassRecord* c);
void advanceDispatchGeneration();

}  // namespace zv
