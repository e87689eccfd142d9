#include "startup/subsystems.h"

#include "binding/binders.h"
#include "binding/bindingclasses.h"
#include "binding/interfaces.h"
#include "clipboard/clipboardclasses.h"
#include "comm/commclasses.h"
#include "controls/controlclasses.h"
#include "controls/windowconstruct.h"
#include "controls/windowproperties.h"
#include "dbclasses/databaseclasses.h"
#include "files/fileclasses.h"
#include "graphics/graphicsclasses.h"
#include "intl/intlclasses.h"
#include "media/mediaclasses.h"
#include "objects/builtins.h"
#include "objects/objectclasses.h"
#include "startup/projectitems.h"
#include "system/systemclasses.h"
#include "ui/pane.h"
#include "ui/uiclasses.h"
#include "ui/windowobjects.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// The Enabled property as the binders set it: stored in the control, and
// applied to its native view once that exists.
void setControlEnabled(Object* o, bool enabled) {
  auto* control = reinterpret_cast<ControlObject*>(o);
  control->enabled = enabled;
  if (control->pane) control->pane->setEnabled(enabled, true);
}

}  // namespace

// One installation, so that every super named across tables (the movie
// player's RectControl, the note player's Control) is linked before anything
// runs.
void installBuiltinClasses() {
  installClassTables({objectClasses(), valueClasses(), intlClasses(), graphicsClasses(), commClasses(),
                      fileClasses(), mediaClasses(), bindingClasses(), databaseClasses(), systemClasses(),
                      clipboardClasses(), uiClasses(), controlClasses()});
  installWindowConstruction();
  propertyHooks().projectObject = projectObject;
  installBindings();
  setBindingHooks({.setControlEnabled = setControlEnabled});
}

}  // namespace zv
