/* A deferred import that no plug-in satisfies: start-up stops at
 * RuntimeInit with a failed assertion naming it. */
#include "../../objects/tests/say.h"

#ifdef UNKNOWN_TYPE
void Missing(void* x) ZV_IMPORT("!MBad(x As Widget)");
#else
void Missing(void* x) ZV_IMPORT("!MNoSuch!Thing");
#endif

zv_word const ZvClassList[] = {ZV_W(0), ZV_W(0)};

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  say("started");
  Missing(0);
  RuntimeRun();
}
