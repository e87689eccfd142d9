/* The standard start-up with no plug-in: the build's own list (empty) or a
 * null list (NULL_LIST). */
#include "../../objects/tests/say.h"

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(eOpen, "Open");

static void open(ZvObject* app) { say("Open"); }

static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const app[] = {ZV_CLASS(24, 0, 0), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
                              ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eOpen), open, 0),
                              ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
zv_word const ZvClassList[] = {ZV_W(2), ZV_W(applicationRef), ZV_W(app), ZV_W(0)};

void ZvMain(void) {
#ifdef NULL_LIST
  Win32InstallPlugins(0);
#else
  Win32InstallPlugins(ZvPlugins);
#endif
  RuntimeInit(ZvClassList);
  RuntimeRun();
  say("ran");
}
