// Resolving the image's deferred imports: members of classes that the
// runtime or a plug-in provides, named "!M", "!W", "!G" or "!S" with the
// class and member ("!MBevelButton!AddRow(text As String)"), or without a
// class for plug-ins' global methods.
#pragma once

namespace zv {

// Patches every pending chain; a name that finds no routine is reported and
// its calls go to a routine that reports it again, never to null.
void resolveDeferredImports();

}  // namespace zv
