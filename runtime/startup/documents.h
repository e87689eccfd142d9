// The documents that the application is started with: the paths of its
// command line, each handed to the application object's "OpenDocument"
// handler; without them, a "NewDocument" event.
#pragma once
#include <string>
#include <vector>

#include "objects/object.h"

namespace zv {

// Splits a command line into document paths: a double-quoted run is one
// item, otherwise a run up to a space; spaces between items are skipped.
std::vector<std::string> splitCommandLine(const char* line);

// Calls handler with the application and one FolderItem, given each path of
// the process's command line in turn.
void callOpenDocuments(Object* application, void* handler);

}  // namespace zv

extern "C" {
void ApplicationNewDocument(zv::Object* app);
void ApplicationOpenDocument(zv::Object* app, zv::Object* item);
}
