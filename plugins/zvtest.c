/* The test plug-in: a global method Twice, a global method Where that
 * tells where the library was loaded from, a method that names an unknown
 * type (which the runtime must refuse), and a class Counter with a method
 * Add and the automatic properties Count (Integer) and Label (String). */
#include <zv/plugin.h>

#include "say.h"

typedef void* ZvStringRef;
static ZvStringRef (*buildString)(const char* bytes, int count);
static void (*unlockString)(ZvStringRef s);

static int twice(int n) { return 2 * n; }

static ZvStringRef where(void) {
  char path[MAX_PATH];
  HMODULE self = 0;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     (const char*)&twice, &self);
  DWORD n = GetModuleFileNameA(self, path, sizeof path);
  return buildString(path, (int)n);
}

static ZvMethodDefinition globals[] = {
    {twice, 0, "Twice(n As Integer) As Integer"},
    {where, 0, "Where() As String"},
    {twice, 0, "Bad(x As Widget)"},
};

struct CounterData {
  int count;
  ZvStringRef label;
};

static ZvClassDefinition counter;

static struct CounterData* data(void* self) { return (struct CounterData*)((char*)self + counter.dataOffset); }

static void counterNew(void* self, void* cls) { data(self)->count = 100; }
static void counterDelete(void* self, void* cls) {
  unlockString(data(self)->label);
  say("Counter destroyed");
}
static int add(void* self, int n) { return data(self)->count += n; }

static ZvMethodDefinition counterMethods[] = {{add, 0, "Add(n As Integer) As Integer"}};
static ZvPropertyDefinition counterProperties[] = {
    {0, "Count", "Integer", 0, ZV_AUTOMATIC, ZV_AUTOMATIC, 0, {0}},
    {0, "Label", "String", 0, ZV_AUTOMATIC, ZV_AUTOMATIC, 4, {0}},
};
static ZvClassDefinition counter = {0, "Counter", "", sizeof(struct CounterData), 0, counterNew, counterDelete,
                                    counterProperties, 2, counterMethods, 1, 0, 0, 0, 0, ""};

__declspec(dllexport) void ZOVAPluginMain(ZvResolver resolve) {
  buildString = resolve("ZOVABuildString");
  unlockString = resolve("zovaunlockstring");
  ((ZvRegisterPluginVersion)resolve("RegisterPluginVersion"))(ZV_PLUGIN_VERSION);
  ZvPluginRegisterMethod method = (ZvPluginRegisterMethod)resolve("PluginRegisterMethod");
  for (unsigned i = 0; i < sizeof globals / sizeof globals[0]; ++i) method(&globals[i]);
  ((ZvPluginRegisterClass)resolve("PluginRegisterClass"))(&counter);
  if (resolve("NoSuchService") == 0) say("zvtest: an unknown service resolves to 0");
}
