/*
 * Installs every subsystem's built-in class tables in one call and then connects the subsystems to
 * one another through hooks. The hooks cover window construction, project objects, bindings, the
 * database query's binding interfaces and receiver lists, plugin database engines, picture bytes
 * for databases, control enabling for binders, and folder item paths. The helpers in the unnamed
 * namespace adapt typed routines to the untyped Object and void pointers that those hooks and
 * interface tables take. installBuiltinClasses installs the tables first, so the class records
 * that installDatabaseBindings looks up by name are already there.
 */
#include "startup/subsystems.h"

#include "binding/binders.h"
#include "binding/bindingclasses.h"
#include "binding/interfaces.h"
#include "binding/receivers.h"
#include "clipboard/clipboardclasses.h"
#include "comm/commclasses.h"
#include "controls/controlclasses.h"
#include "controls/windowconstruct.h"
#include "controls/windowproperties.h"
#include "dbclasses/databaseclasses.h"
#include "dbclasses/query.h"
#include "files/fileclasses.h"
#include "files/folderitem.h"
#include "graphics/dib.h"
#include "graphics/graphicsclasses.h"
#include "graphics/picture.h"
#include "intl/intlclasses.h"
#include "media/mediaclasses.h"
#include "objects/builtins.h"
#include "objects/folderpath.h"
#include "objects/objectclasses.h"
#include "objects/picturebytes.h"
#include "plugins/dbregistry.h"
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
  // The caller must pass a control object, because the pointer is reinterpreted and not checked.
  controlEnabledSetter(reinterpret_cast<ControlObject*>(o), 0, enabled);
}

// Pictures go into databases as .bmp files; anything the picture reader
// knows comes back out.
std::string encodePicture(Object* picture) {
  // Runs before pictureImage, so the image that is read has been synced first.
  syncPixelImages();
  const PixelImage* image = pictureImage(reinterpret_cast<PictureObject*>(picture));
  // A picture with no image, or with no pixel data, encodes as an empty string rather than as an
  // empty .bmp.
  if (!image || !image->pixels) return {};
  const std::vector<uint8_t> bytes = writeBmpFile(image->pixels, image->width, image->height);
  // The .bmp bytes travel in a std::string, byte for byte.
  return std::string(bytes.begin(), bytes.end());
}

Object* decodePicture(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // Bytes in a format the picture reader does not recognise give null instead of a picture object.
  if (pictureFormat(data, bytes.size()) == PictureFormat::kUnknown) return nullptr;
  return reinterpret_cast<Object*>(pictureFromData(data, bytes.size()));
}

// Strips the type from any function pointer, so routines with different signatures can share one
// initializer list.
void* routine(auto f) { return reinterpret_cast<void*>(f); }

// The database classes' routines for the binding interfaces, and binding's
// receiver lists for the query's list-data receivers.
void installDatabaseBindings() {
  using enum Interface;
  installQueryMethods();
  ClassRecord* query = builtinClass("DatabaseQuery");
  implementInterface(query, listDataProvider, {routine(queryGetCount), routine(queryGetRow)});
  implementInterface(query, listDataNotifier,
                     {routine(queryAddListDataReceiver), routine(queryRemoveListDataReceiver)});
  implementInterface(query, actionNotificationReceiver, {routine(queryPerformAction)});
  implementInterface(query, StringInterface, {routine(querySetString)});
  implementInterface(builtinClass("ScrollableCursor"), listDataProvider,
                     {routine(scrollableGetCount), routine(scrollableGetRow)});
  implementInterface(builtinClass("DatabaseRecord"), tupleInterface,
                     {routine(recordFieldCount), routine(recordGetIndString)});
  // The query stores each receiver list as a bare void*. Every hook reinterprets that slot as
  // binding's ReceiverList, so the database classes never name that type.
  setQueryReceiverHooks({
      .add = [](void*& list, Object* o) { addReceiver(reinterpret_cast<ReceiverList&>(list), o); },
      .remove = [](void*& list, Object* o) { removeReceiver(reinterpret_cast<ReceiverList&>(list), o); },
      .clear = [](void*& list) { clearReceivers(reinterpret_cast<ReceiverList&>(list)); },
      .broadcastReload = [](void* const& list) {
        broadcastListReload(reinterpret_cast<const ReceiverList&>(list));
      },
  });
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
  installDatabaseBindings();
  // Engines are found by name and handed back as the engine definitions that the database classes
  // take.
  setPluginEngineLookup([](std::string_view name) {
    return static_cast<const EngineDefinition*>(findPluginDBEngine(name));
  });
  setPictureBytesHooks({.encode = encodePicture, .decode = decodePicture});
  setBindingHooks({.setControlEnabled = setControlEnabled});
  setFolderItemPathHook([](Object* item) { return folderItemPath(reinterpret_cast<FolderItem*>(item)); });
}

}  // namespace zv
