#include "controls/editfield.h"

#include "ui/pane.h"

namespace zv {

// A new field looks like one placed by the designer with nothing changed.
void constructEditField(Object* o, ClassRecord*) {
  auto* e = reinterpret_cast<EditFieldObject*>(o);
  e->backColor = 0xFFFFFF;
  e->border = 1;
  e->liveUpdate = 1;
  e->useFocusRing = 1;
}

void destroyEditField(Object* o, ClassRecord*) {
  auto* e = reinterpret_cast<EditFieldObject*>(o);
  // A field let go while its window is open takes its pane with it: the
  // pane reports to the field.
  if (SubPane* p = e->control.pane) {
    p->retain();
    p->close();
    p->unlink();
    p->release();
  }
  stringAssign(e->text, nullptr);
  stringAssign(e->textFont, nullptr);
  clearReceivers(e->selectionReceivers);
}

}  // namespace zv
