/*
 * Defines the event objects and the built-in class table of the object layer. The event macros
 * from objectclasses.h expand once here into definitions in namespace events, and once per class
 * into descriptor arrays, so each event is listed in only one place. kClasses gives each built-in
 * class its name and instance size. Where a class needs them, it also gives a super class by name,
 * an alternative name, an events array, and constructor and destructor routines from the included
 * headers. objectClasses exposes the table to installClassTables.
 */
#include "objects/objectclasses.h"

#include "objects/debug.h"
#include "objects/thread.h"
#include "objects/timer.h"

namespace zv {

namespace events {
// Expands to one definition for each event of the four classes.
ZV_OBJECT_EVENTS(ZV_DEFINE_EVENT)
}  // namespace events

namespace {

// One descriptor array for each class that has events; each kClasses entry points at its own
// array.
const EventDescriptor kApplicationEvents[] = {ZV_APPLICATION_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kThreadEvents[] = {ZV_THREAD_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kTimerEvents[] = {ZV_TIMER_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kObjectCursorEvents[] = {ZV_OBJECTCURSOR_EVENTS(ZV_EVENT_DESCRIPTOR)};

// The exceptions images may also name by the class names of another
// language's library.
const BuiltinClass kClasses[] = {
    {.name = "Object", .instanceSize = 24},
    {.name = "RuntimeException", .instanceSize = 24, .alternativeName = "java/lang/RuntimeException"},
    {.name = "EndException", .instanceSize = 24, .super = "RuntimeException"},
    {.name = "IllegalCastException", .instanceSize = 24, .super = "RuntimeException"},
    {.name = "NilObjectException",
     .instanceSize = 24,
     .super = "RuntimeException",
     .alternativeName = "java/lang/NullPointerException"},
    {.name = "OutOfBoundsException",
     .instanceSize = 24,
     .super = "RuntimeException",
     .alternativeName = "java/lang/IndexOutOfBoundsException"},
    {.name = "stackOverflowException", .instanceSize = 24, .super = "RuntimeException"},
    {.name = "typeMismatchException", .instanceSize = 24, .super = "RuntimeException"},
    {.name = "Application", .instanceSize = 28, .events = kApplicationEvents},
    {.name = "Runtime", .instanceSize = 28, .destructor = forgetRuntimeInstance},
    {.name = "Thread", .instanceSize = 32, .events = kThreadEvents},
    {.name = "Timer",
     .instanceSize = 52,
     .events = kTimerEvents,
     .constructor = constructTimer,
     .destructor = destroyTimer},
    {.name = "Semaphore",
     .instanceSize = 28,
     .constructor = constructSemaphore,
     .destructor = destroySemaphore,
     .secondFlag = true},
    {.name = "CriticalSection",
     .instanceSize = 48,
     .constructor = constructCriticalSection,
     .destructor = destroyCriticalSection},
    {.name = "ObjectCursor", .instanceSize = 32, .events = kObjectCursorEvents},
};

}  // namespace

ClassTable objectClasses() { return kClasses; }

}  // namespace zv
