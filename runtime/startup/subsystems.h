// Start-up's one place for the subsystems' built-in classes: every
// subsystem's table is installed here, before the image's classes are bound
// to them.
#pragma once

namespace zv {

void installBuiltinClasses();

}  // namespace zv
