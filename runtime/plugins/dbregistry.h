// The database engines and cursor kinds that plug-ins register.
//
// A plug-in hands over its engine definition (28 words) and its cursor
// definitions (16 words) as the plug-in kit's header lays them out; the
// registry keeps their addresses, not copies, and stamps word 0 of each
// with the definition version this runtime reads, so that the plug-in can
// check after registering that the runtime speaks its layout.  An engine is
// found by the name in its word 1, so that a database the image describes
// by engine name opens through it.  Registrations outside a plug-in's entry
// routine are ignored, like every plug-in registration.
//
// This layer knows the definitions as words only; the database classes
// read the operations in them.
#pragma once
#include <cstdint>
#include <string_view>

namespace zv {

constexpr uint32_t kDBDefinitionVersion = 4;
constexpr int32_t kDBEngineNameWord = 1;

// The engine definition registered under `name` (letter case ignored), the
// newest first; null when none is.
const void* findPluginDBEngine(std::string_view name);
// Forgets every registered engine and cursor (tests start afresh).
void resetPluginDBRegistries();

}  // namespace zv

extern "C" {
void PluginRegisterDBEngine(uint32_t* definition);
void PluginRegisterDBCursor(uint32_t* definition);
}
