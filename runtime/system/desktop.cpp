/*
 * Holds the desktop that a test put in place; null falls back to the system's desktop.
 */
#include "system/desktop.h"

namespace zv {
namespace {
Desktop* current;
}

Desktop& desktop() { return current ? *current : systemDesktop(); }

Desktop* setDesktop(Desktop* d) {
  Desktop* before = current;
  current = d;
  return before;
}

}  // namespace zv
