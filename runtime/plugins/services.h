// The smaller services of the plug-in interface: what a plug-in asks of the
// runtime about itself (its version, that it is the runtime and not the
// development tool, its character set), new instances by class name, the
// defaults a control starts with, and the value of a constant's text.
#pragma once
#include <cstdint>

#include "objects/object.h"
#include "text/string.h"

namespace zv {

// The runtime's version for plug-ins: major * 100 + minor * 10 + fix.
constexpr int32_t kPluginInterfaceRuntimeVersion = 550;

// The default font a control starts with, and its size (0: the system's).
constexpr char kDefaultControlFont[] = "System";
constexpr int32_t kDefaultControlFontSize = 0;

// A constant's text as a number: "True" and "False" (any letter case) are
// 1 and 0, a text in double quotes is 0, anything else reads as Val reads
// it, truncated to 32 bits.
int32_t interpretConstantValue(const char* text);

}  // namespace zv

extern "C" {
int32_t ZOVAGetZVVersion();
int32_t ZOVAinRuntime();
int32_t ZOVAGetWin32Charset();
zv::Object* PluginNewInstance(const char* className);
zv::STRING PluginDefaultControlFont();
int32_t PluginDefaultControlFontSize();
int32_t PluginInterpretConstantValue(const char* text);
}
