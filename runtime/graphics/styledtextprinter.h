// StyledTextPrinter: an edit field's styled text laid out block by block
// onto a Graphics, each block as much of the rest as fits a rectangle of
// the printer's width.  The field's control does the layout, so the
// services live with the controls; the object is here, beside Graphics.
#pragma once
#include <cstdint>

#include "objects/object.h"

namespace zv {

struct StyledTextPrinterObject {
  Object header;
  Object* field;     // the EditField (a reference)
  Object* graphics;  // the Graphics drawn on (a reference)
  int32_t width;     // of every block, in drawing units
  int32_t position;  // the first character not drawn yet
  uint8_t eof;       // every character drawn
  uint8_t reserved[3];
};
static_assert(sizeof(void*) != 4 || sizeof(StyledTextPrinterObject) == 44, "the StyledTextPrinter instance size");

void destroyStyledTextPrinter(Object* o, ClassRecord*);

}  // namespace zv
