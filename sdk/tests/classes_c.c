/* The same kind of image class as classes.s, written in C with zv/zv.h:
 * literals, a class list with a provided class and an image class with
 * an event handler and a menu handler, a global object item. */
#include <zv/zv.h>

ZV_LITERAL(applicationName, "Application");
ZV_LITERAL(appName, "CApp");
ZV_LITERAL(openName, "Open");
ZV_LITERAL(quitItem, "FileQuit");
ZV_LITERAL(longName, "A name longer than the 255 bytes that a length byte can say: "
                     "0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567890123456789012345678901234567890123456789"
                     "0123456789012345678901234567890123456789012345678901234567890123456789");

static ZvObject* theApp;

static int open(ZvObject* self) {
  RuntimeMsgBox(ZV_STR(longName));
  return 0;
}

static void quit(ZvObject* self) { ApplicationQuit(); }

static zv_word const application[] = {ZV_CLASS_REF(ZV_STR(applicationName))};
static zv_word const app[] = {
    ZV_CLASS(28 + 4, ZV_STR(appName), 0),
    ZV_NO_CONSTRUCTOR,
    ZV_IS_INTERFACE(0),
    ZV_INTERFACES(0),
    ZV_METHODS(0),
    ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(openName), open, 0),
    ZV_MENU_HANDLERS(1), ZV_MENU_HANDLER(ZV_STR(quitItem), quit),
    ZV_VTABLE(0),
};
static zv_word const globalApp[] = {ZV_W(ZV_ITEM_GLOBAL_OBJECT), ZV_W(1), ZV_W(&theApp)};

zv_word const ZvClassList[] = {ZV_W(2), ZV_W(application), ZV_W(app), ZV_W(2), ZV_W(globalApp), ZV_W(0)};

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  RuntimeRun();
}
