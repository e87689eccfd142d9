#include "plugins/services.h"

#include <cstring>

#include "plugins/registry.h"
#include "text/namefold.h"
#include "text/numberparse.h"

namespace zv {

int32_t interpretConstantValue(const char* text) {
  if (!text) return 0;
  const int32_t n = int32_t(std::strlen(text));
  if (compareNameBytes(text, n, "True", 4) == 0) return 1;
  if (compareNameBytes(text, n, "False", 5) == 0 || text[0] == '"') return 0;
  return doubleToInt32(parseVal(text));
}

}  // namespace zv

using namespace zv;

extern "C" int32_t ZOVAGetZVVersion() { return kPluginInterfaceRuntimeVersion; }

// Plug-ins share their code with the development tool's design view; here
// they run inside an application.
extern "C" int32_t ZOVAinRuntime() { return 1; }

// An instance of a class of the runtime or a plug-in, constructed; null for
// an unknown name or an interface, which has no instances.
extern "C" Object* PluginNewInstance(const char* className) {
  ClassRecord* c = className ? findKnownClass(className) : nullptr;
  if (!c || c->isInterface) return nullptr;
  return createObject(c);
}

extern "C" STRING PluginDefaultControlFont() { return stringFromText(kDefaultControlFont); }
extern "C" int32_t PluginDefaultControlFontSize() { return kDefaultControlFontSize; }
extern "C" int32_t PluginInterpretConstantValue(const char* text) { return interpretConstantValue(text); }
