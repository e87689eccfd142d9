#include "controls/controlfont.h"

namespace zv {

// The host build has no native controls to give a font to.
void platformSendFont(void*, void*) {}

}  // namespace zv
