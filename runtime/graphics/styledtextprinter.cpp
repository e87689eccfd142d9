/*
 * Releases a StyledTextPrinter's field and graphics references when the object is destroyed.
 */
#include "graphics/styledtextprinter.h"

namespace zv {

void destroyStyledTextPrinter(Object* o, ClassRecord*) {
  auto* p = reinterpret_cast<StyledTextPrinterObject*>(o);
  if (p->field) unlockObject(p->field), p->field = nullptr;
  if (p->graphics) unlockObject(p->graphics), p->graphics = nullptr;
}

}  // namespace zv
