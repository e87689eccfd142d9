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
#include "files/folderitem.h"
#include "graphics/graphicsclasses.h"
#include "intl/intlclasses.h"
#include "media/mediaclasses.h"
#include "objects/builtins.h"
#include "objects/folderpath.h"
#include "objects/objectclasses.h"
#include "startup/projectitems.h"
#include "system/systemclasses.h"
#include "ui/controlservices.h"
#include "ui/uiclasses.h"
#include "ui/windowobjects.h"
#include "values/valueclasses.h"

namespace zv {
namespace {

// The Enabled property as the binders set it: the same setter images call.
void setControlEnabled(Object* o, bool enabled) {
  controlEnabledSetter(reinterpret_cast<ControlObject*>(o), 0, enabled);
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
  setFolderItemPathHook([](Object* item) { return folderItemPath(reinterpret_cast<FolderItem*>(item)); });
}

}  // namespace zv
