/*
 * Keeps the engine and cursor definitions that plug-ins register as addresses in two lists, in
 * registration order. Registering stamps word 0 with kDBDefinitionVersion, and an engine is looked
 * up by the name pointer in its word 1.
 */
#include "plugins/dbregistry.h"

#include <vector>

#include "plugins/registry.h"
#include "text/namefold.h"

namespace zv {
namespace {

std::vector<const uint32_t*>& engines() {
  static auto* list = new std::vector<const uint32_t*>;
  return *list;
}

std::vector<const uint32_t*>& cursors() {
  static auto* list = new std::vector<const uint32_t*>;
  return *list;
}

const char* engineName(const uint32_t* definition) {
  return reinterpret_cast<const char*>(uintptr_t(definition[kDBEngineNameWord]));
}

}  // namespace

const void* findPluginDBEngine(std::string_view name) {
  const auto& list = engines();
  // The list is searched from the back, so the newest registration of a name wins; engines whose
  // name word is null are passed over.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (const char* own = engineName(*it); own && sameName(std::string_view(own), name)) return *it;
  return nullptr;
}

void resetPluginDBRegistries() {
  engines().clear();
  cursors().clear();
}

}  // namespace zv

using namespace zv;

extern "C" void PluginRegisterDBEngine(uint32_t* definition) {
  if (!currentPlugin() || !definition) return;
  definition[0] = kDBDefinitionVersion;
  engines().push_back(definition);
}

extern "C" void PluginRegisterDBCursor(uint32_t* definition) {
  if (!currentPlugin() || !definition) return;
  definition[0] = kDBDefinitionVersion;
  cursors().push_back(definition);
}
