// Start-up's one place for the subsystems' built-in classes: every
// subsystem's table is installed here.  The process frame installs them
// before any image code runs, since a service the image calls ahead of
// RuntimeInit may raise one of the language's exceptions.  RuntimeInit,
// which binds the image's classes to them, installs them as well and finds
// them in place (a table is never installed twice).
#pragma once

namespace zv {

void installBuiltinClasses();

}  // namespace zv
