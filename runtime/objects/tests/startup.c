/* RuntimeInit with an application class chain, a window class and one that
 * is smaller than its super class; the application's first events. */
#include "say.h"

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nWindow, "Window");
ZV_LITERAL(nFirstApp, "FirstApp");
ZV_LITERAL(nTheApp, "TheApp");
ZV_LITERAL(nTiny, "Tiny");
ZV_LITERAL(eOpen, "Open");
ZV_LITERAL(eOpenDocument, "OpenDocument");
ZV_LITERAL(eNewDocument, "NewDocument");

static void firstOpen(ZvObject* app) { say("FirstApp Open"); }
static void theOpen(ZvObject* app) { say("TheApp Open"); }
static void theNewDocument(ZvObject* app) { say("NewDocument"); }
/* A FolderItem keeps its path after the object header's 24 bytes and a flag. */
static void theOpenDocument(ZvObject* app, ZvObject* item) { sayString("OpenDocument ", ((ZvString**)item)[7]); }

/* Classes the runtime itself provides, referred to by name. They take indexes 0 (Application) and
   1 (Window) in ZvClassList. */
static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const windowRef[] = {ZV_CLASS_REF(ZV_STR(nWindow))};
/* The third argument of ZV_CLASS appears to be the super class's index in ZvClassList. FirstApp
   (index 2) gives 0, Application, and answers Open with its own line. */
static zv_word const firstApp[] = {ZV_CLASS(32, ZV_STR(nFirstApp), 0), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                   ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                   ZV_HANDLER(ZV_STR(eOpen), firstOpen, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
/* TheApp (index 3) names index 2, FirstApp, as its super class, so its Open handler is the one
   whose line shows up. It also answers NewDocument and OpenDocument. */
static zv_word const theApp[] = {ZV_CLASS(36, ZV_STR(nTheApp), 2), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                 ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(3),
                                 ZV_HANDLER(ZV_STR(eOpen), theOpen, 0),
                                 ZV_HANDLER(ZV_STR(eNewDocument), theNewDocument, 0),
                                 ZV_HANDLER(ZV_STR(eOpenDocument), theOpenDocument, 0),
                                 ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
/* Tiny (index 4) names index 1, Window, as its super class. It has no constructor and no handlers. */
static zv_word const tiny[] = {ZV_CLASS(100, ZV_STR(nTiny), 1), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                               ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};

/* A count of five, then the five class entries in index order. The closing 0 word means no further
   items follow. */
zv_word const ZvClassList[] = {ZV_W(5), ZV_W(applicationRef), ZV_W(windowRef), ZV_W(firstApp),
                               ZV_W(theApp), ZV_W(tiny), ZV_W(0)};

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  /* Index 4 is Tiny, so the two lines below report whether a Tiny is a Window (index 1) and
     whether it is an Application (index 0). */
  ZvObject* window = RuntimeNewObject(4);
  say(RuntimeObjectIsa(window, 1) ? "Tiny is a Window" : "Tiny is not a Window");
  say(RuntimeObjectIsa(window, 0) ? "Tiny is an Application" : "Tiny is not an Application");
  /* Gives back the reference RuntimeNewObject returned before RuntimeRun takes control. */
  RuntimeUnlockObject(window);
  RuntimeRun();
}
