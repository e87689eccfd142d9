// What start-up gives the plug-ins: the resolver through which they find the
// entry table's services, and the RuntimeInit step that installs them.
#pragma once

namespace zv {

// The routine of the entry-table slot of that name (letter case ignored), or
// 0 for a name that no slot carries.  The dictionary is built on first use.
void* resolvePluginService(const char* name);

// RuntimeInit's plug-in step: the embedded plug-ins, entered with the resolver.
void installPlugins();

}  // namespace zv
