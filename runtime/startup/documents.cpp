/*
 * Turns the process command line into document paths and hands each path to a handler. A separate
 * extern "C" pair forwards to the application's NewDocument and OpenDocument handlers when they
 * exist.
 */
#include "startup/documents.h"

#include "base/process.h"
#include "files/folderitem.h"
#include "objects/builtins.h"
#include "objects/exceptions.h"
#include "objects/hooks.h"
#include "objects/objectclasses.h"

namespace zv {

std::vector<std::string> splitCommandLine(const char* line) {
  std::vector<std::string> items;
  // A null line splits like an empty one, into no items.
  const char* p = line ? line : "";
  while (*p) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    const char* start;
    if (*p == '"') {
      start = ++p;
      while (*p && *p != '"') ++p;
      // The text between the quotes becomes the item, which may be empty, as in "\"\" x".
      items.emplace_back(start, p);
      // An unterminated quote runs to the end of the line. A quote inside an unquoted run stays
      // part of it: a"b c splits into a"b and c.
      if (*p) ++p;
    } else {
      start = p;
      while (*p && *p != ' ') ++p;
      items.emplace_back(start, p);
    }
  }
  return items;
}

// One folder item serves every call, its path set anew for each document:
// a handler that keeps the item keeps the object, not one path.
void callOpenDocuments(Object* application, void* handler) {
  Object* item = createObject(builtinClass("FolderItem"));
  auto* folder = reinterpret_cast<FolderItem*>(item);
  folder->hasPath = 1;
  // With no paths, the handler is never called.
  for (const std::string& path : splitCommandLine(commandLine())) {
    STRING p = stringMake(path.data(), int32_t(path.size()));
    stringAssign(folder->path, p);
    stringUnlock(p);
    callHandler(handler, application, item);
  }
  // Gives up this function's hold on the item once every path has been handed over.
  unlockObject(item);
}

}  // namespace zv

using namespace zv;

extern "C" void ApplicationNewDocument(Object* app) {
  // With no NewDocument handler, nothing happens.
  if (void* h = findEventHandler(app, events::Application_NewDocument)) callHandler(h, app);
}

extern "C" void ApplicationOpenDocument(Object* app, Object* item) {
  if (void* h = findEventHandler(app, events::Application_OpenDocument)) callHandler(h, app, item);
}
