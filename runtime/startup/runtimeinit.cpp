/*
 * Brings the image to life in a fixed order: the subsystem hooks run, the main stack limit is set,
 * the class list is read, and the application object gets its Open event, then either its
 * documents or a new document. The hooks table, the application object and the measured start-up
 * time are file-level state that the three accessors hand out. readClassList binds the classes
 * before it creates the project items, and it reads the MDI setting only after those items exist,
 * because a settings item among them is what installs it.
 */
#include "startup/runtimeinit.h"

#include "base/platform.h"
#include "base/process.h"
#include "base/tasks.h"
#include "objects/builtins.h"
#include "objects/classlist.h"
#include "objects/exceptions.h"
#include "objects/hooks.h"
#include "objects/imagedata.h"
#include "objects/messages.h"
#include "objects/objectclasses.h"
#include "startup/documents.h"
#include "startup/projectitems.h"
#include "startup/settings.h"

namespace zv {

namespace {

StartupHooks hooks;
Object* application;
double initSeconds;

}  // namespace

StartupHooks& startupHooks() { return hooks; }
Object* applicationObject() { return application; }
double runtimeInitSeconds() { return initSeconds; }

bool readClassList(uint32_t classList, std::string& error) {
  try {
    ImageReader list{classList, "the class list"};
    // The returned class is the one the application object is made from; the tests show it is the
    // highest-numbered class with Application among its ancestors.
    ClassRecord* appClass = bindImageClasses(list);
    createProjectItems(list);
    if (settings().mdi && hooks.createMdiFrame) hooks.createMdiFrame(settings().title);
    application = createObject(appClass);
    return true;
  } catch (const ImageDamaged& d) {
    // The reason is worded to follow "because " in the start-up message.
    error = d.reason;
    return false;
  }
}

}  // namespace zv

using namespace zv;

extern "C" Object* getAppObject() {
  // The caller receives its own reference, so each call raises the object's count by one, which
  // the caller must release.
  lockObject(application);
  return application;
}

extern "C" void RuntimeInit(uint32_t classList) {
  const double start = sys::preciseSeconds();
  if (hooks.beforeClasses) hooks.beforeClasses();
  if (hooks.installPlugins) hooks.installPlugins();
  volatile char here = 0;
  // The limit is 0xE0000 bytes below a local of this frame; volatile keeps that local a real stack
  // slot whose address can be taken.
  setMainStackLimit(reinterpret_cast<uintptr_t>(&here) - 0xE0000);
  if (hooks.resolveDeferredImports) hooks.resolveDeferredImports();
  std::string error;
  // A damaged image ends the process here, after a message such as "The application could not be
  // started because the class list runs past the end of the data block."
  if (!readClassList(classList, error)) {
    sys::showMessage(("The application could not be started because " + error + ".").c_str());
    destroyExitList();
    sys::endProcess();
  }
  if (void* open = findEventHandler(application, events::Application_Open)) callHandler(open, application);
  void* openDocument = findEventHandler(application, events::Application_OpenDocument);
  // Documents are opened only when the application handles OpenDocument and the split command line
  // is not empty; otherwise a new document is made, after the MDI frame is finished.
  const bool documents = openDocument && !splitCommandLine(commandLine()).empty();
  if (documents) callOpenDocuments(application, openDocument);
  if (settings().mdi && hooks.finishMdiFrame) hooks.finishMdiFrame();
  if (!documents) ApplicationNewDocument(application);
  // The measured time covers every step above, the hooks included.
  initSeconds = sys::preciseSeconds() - start;
}
