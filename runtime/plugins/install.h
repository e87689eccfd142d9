// Installing the plug-ins that the image carries: each library is written to
// a folder of this process's own, loaded from the file just written, and
// entered through its ZOVAPluginMain with the resolver; then the classes that
// they registered are completed.  A library that does not load, or has no
// entry routine, is skipped without a message.  At shutdown the libraries
// are released and their files and folder removed.
#pragma once

namespace zv {

// Looks an entry-table service up by name for a plug-in: its routine, or 0.
using PluginResolver = void* (*)(const char* name);

// Installs the list that Win32InstallPlugins recorded.  A damaged list is
// refused with a message and the process ends.
void installEmbeddedPlugins(PluginResolver resolver);

}  // namespace zv
