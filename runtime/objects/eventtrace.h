// The event trace: with ZV_TRACE_EVENTS=1 in the environment, every event
// raised to the image's code is written to standard error as one line, so
// that whoever maintains an application that they cannot recompile sees
// what it is told:
//
//   event PushButton1 "OKButton" Action()
//   event Window1 "Untitled" MouseDown(10, 20)
//
// The class's name, the object's name in quotes (what the subsystem that
// owns the class calls it; empty when it gives none), the event and its
// arguments.
#pragma once
#include <string>

#include "objects/object.h"

namespace zv {

bool eventTraceOn();
// Turns the trace on or off whatever the environment says (tests).
void setEventTrace(bool on);

// A subsystem names the objects of its classes: it returns false for an
// object that is none of its own.
using EventTraceNamer = bool (*)(const Object* o, std::string& name);
void addEventTraceNamer(EventTraceNamer namer);

// The line for o's event e with the arguments already written out.
std::string eventTraceLine(const Object* o, const EventDeclaration* e, const std::string& arguments);
// Writes the line when the trace is on.
void traceEvent(const Object* o, const EventDeclaration* e, const std::string& arguments);

}  // namespace zv
