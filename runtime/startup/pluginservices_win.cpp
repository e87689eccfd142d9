/*
 * Looks service names up in a case-insensitive index of the entry table, built on the first call,
 * and enters the embedded plug-ins with that resolver.
 */
#include "startup/pluginservices.h"

#include <windows.h>

#include "plugins/install.h"
#include "startup/entrytable.h"

namespace zv {

void* resolvePluginService(const char* name) {
  static const ServiceIndex index([](const char* a, const char* b) { return lstrcmpiA(a, b); });
  if (!name) return nullptr;
  const int slot = index.find(name);
  return slot < 0 ? nullptr : zvEntryTable[slot].routine;
}

void installPlugins() { installEmbeddedPlugins(resolvePluginService); }

}  // namespace zv
