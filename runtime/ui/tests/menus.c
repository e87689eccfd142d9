/* Menus in an MDI application: the bar on the frame with its shortcut
 * texts, the EnableMenuItems cycle before a menu opens, a menu command that
 * reaches the application's menu handler, and Control+Q that reaches the
 * QuitMenuItem's Action and then quits. */
#include "../../objects/tests/say.h"

/* Window and menu handles alike are passed as Handle. Each import names the user32 export it binds
   to. */
typedef void* Handle;
Handle __stdcall FindWindowA_(const char* cls, const char* title) ZV_IMPORT("!Xuser32.dll!FindWindowA");
Handle __stdcall GetMenu_(Handle window) ZV_IMPORT("!Xuser32.dll!GetMenu");
Handle __stdcall GetSubMenu_(Handle menu, int position) ZV_IMPORT("!Xuser32.dll!GetSubMenu");
int __stdcall GetMenuItemCount_(Handle menu) ZV_IMPORT("!Xuser32.dll!GetMenuItemCount");
unsigned __stdcall GetMenuItemID_(Handle menu, int position) ZV_IMPORT("!Xuser32.dll!GetMenuItemID");
unsigned __stdcall GetMenuState_(Handle menu, unsigned item, unsigned flags) ZV_IMPORT("!Xuser32.dll!GetMenuState");
/* With kByPosition, the item argument is a position in the menu rather than an identifier. */
int __stdcall GetMenuStringA_(Handle menu, unsigned item, char* text, int size, unsigned flags)
    ZV_IMPORT("!Xuser32.dll!GetMenuStringA");
/* SendMessageA_ runs the frame's procedure before it returns. PostMessageA_ only queues the
   message, which is handled once RuntimeRun pumps. */
long __stdcall SendMessageA_(Handle window, unsigned message, unsigned w, long l) ZV_IMPORT("!Xuser32.dll!SendMessageA");
int __stdcall PostMessageA_(Handle window, unsigned message, unsigned w, long l) ZV_IMPORT("!Xuser32.dll!PostMessageA");
/* SetKeyboardState_ changes the thread's key state table, which GetKeyState reads, so
   liveModifiers sees Control as held. */
int __stdcall GetKeyboardState_(unsigned char* keys) ZV_IMPORT("!Xuser32.dll!GetKeyboardState");
int __stdcall SetKeyboardState_(unsigned char* keys) ZV_IMPORT("!Xuser32.dll!SetKeyboardState");

/* These are user32's values for position lookups, the grayed state, WM_INITMENU, WM_COMMAND,
   WM_KEYDOWN and the Control virtual key. */
enum { kByPosition = 0x400, kGrayed = 1, kInitMenu = 0x116, kCommand = 0x111, kKeyDown = 0x100, kControlKey = 0x11 };

/* The class records below refer to these strings through ZV_STR: the names of the three built-in
   classes and two test classes, the Action event and the FileConnect menu handler. */
ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nMenuItem, "MenuItem");
ZV_LITERAL(nQuitMenuItem, "QuitMenuItem");
ZV_LITERAL(nTheApp, "TheApp");
ZV_LITERAL(nMyQuit, "MyQuit");
ZV_LITERAL(eAction, "Action");
ZV_LITERAL(mFileConnect, "FileConnect");

/* This is reached from the posted WM_COMMAND for File's first item; its line shows that the
   command got to the application's menu handler. */
static int appConnect(ZvObject* app) {
  say("App FileConnect");
  return 1;
}
/* False: the quit goes on. */
static int quitAction(ZvObject* item) {
  say("Quit Action");
  return 0;
}

/* These refer to built-in classes by name, so their positions in ZvClassList can serve as class
   numbers. */
static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const menuItemRef[] = {ZV_CLASS_REF(ZV_STR(nMenuItem))};
static zv_word const quitMenuItemRef[] = {ZV_CLASS_REF(ZV_STR(nQuitMenuItem))};
/* TheApp's only entry is the menu handler that binds FileConnect to appConnect; it has no
   constructor, methods or event handlers. */
static zv_word const theApp[] = {ZV_CLASS(32, ZV_STR(nTheApp), 0), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                 ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(1),
                                 ZV_MENU_HANDLER(ZV_STR(mFileConnect), appConnect), ZV_VTABLE(0)};
/* The size argument 72 equals the instance size of the built-in QuitMenuItem class. The one
   handler binds Action to quitAction. */
static zv_word const myQuit[] = {ZV_CLASS(72, ZV_STR(nMyQuit), 2), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                 ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                 ZV_HANDLER(ZV_STR(eAction), quitAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};

/* The settings: no file types, no messages, MDI, title "Menus". */
static const ZV_SETTINGS_ITEM(19) settings = {ZV_W(ZV_ITEM_SETTINGS), ZV_W(0), ZV_W(19),
                                              {0, ZV_BE32(0), ZV_BE32(0), ZV_COUNT1(0), ZV_COUNT1(0), 1,
                                               ZV_COUNT1(5), 'M', 'e', 'n', 'u', 's'}};

/* The bar: a kind-1 first entry; File with Connect ("K", class 1), a rule
 * and Quit ("Q", class 4: MyQuit); Edit with Undo ("Z"); the placeholders
 * that end each list and the bar.  Every Index is the older "no index"
 * value 0x80000010. */
static const struct __attribute__((packed)) {
  /* The length word is the byte count of the stream, 218 in both places; a change to one needs the
     same change to the other. */
  zv_word kind, length;
  unsigned char stream[218];
} menuBar = {ZV_W(ZV_ITEM_MENU_BAR), ZV_W(218), {
    0x04, 0x01, 0x05, 0x41, 0x70, 0x70, 0x6c, 0x65, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x01, 0x01, 0x02, 0x00, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x04, 0x46, 0x69, 0x6c, 0x65, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x07, 0x43, 0x6f, 0x6e, 0x6e, 0x65, 0x63, 0x74, 0x0b,
    0x46, 0x69, 0x6c, 0x65, 0x43, 0x6f, 0x6e, 0x6e, 0x65, 0x63, 0x74, 0xf0, 0xff, 0xff, 0xff, 0x0f,
    0x01, 0x4b, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x2d, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0f,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x51, 0x75, 0x69, 0x74, 0x08, 0x46, 0x69, 0x6c,
    0x65, 0x51, 0x75, 0x69, 0x74, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x01, 0x51, 0x00, 0x00, 0x00, 0x00,
    0x04, 0x02, 0x00, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
    0x04, 0x45, 0x64, 0x69, 0x74, 0x00, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x02, 0x00, 0x04, 0x55, 0x6e, 0x64, 0x6f, 0x08, 0x45, 0x64, 0x69, 0x74, 0x55, 0x6e, 0x64,
    0x6f, 0xf0, 0xff, 0xff, 0xff, 0x0f, 0x01, 0x5a, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00,
    0xf0, 0xff, 0xff, 0xff, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0xf0, 0xff,
    0xff, 0xff, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,}};

/* The first count, 5, covers applicationRef to myQuit, so class numbers 0 to 4 follow their order.
   That makes Connect's class 1 MenuItem and Quit's class 4 MyQuit. The second count, 2, covers the
   settings and the menu bar. */
zv_word const ZvClassList[] = {ZV_W(5),      ZV_W(applicationRef), ZV_W(menuItemRef), ZV_W(quitMenuItemRef),
                               ZV_W(theApp), ZV_W(myQuit),         ZV_W(2),           ZV_W(&settings),
                               ZV_W(&menuBar)};

/* Walks both strings together until a's end or the first difference, then compares there. A prefix
   such as "Quit" against "Quit\tCtrl+Q" fails because b has not ended. */
static int same(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  /* The frame is found by the class name that createMdiFrame registers, so RuntimeInit must
     already have opened it. */
  Handle frame = FindWindowA_("ZV_MDIFRAME", 0);
  Handle bar = GetMenu_(frame);
  sayNumber("menus on the bar: ", GetMenuItemCount_(bar));
  Handle file = GetSubMenu_(bar, 0);
  char text[64] = {0};
  /* Position 2 is Quit, after Connect and the rule. Its text is expected to be the title, a tab,
     and commandKeyText's "Ctrl+Q". */
  GetMenuStringA_(file, 2, text, sizeof text, kByPosition);
  say(same(text, "Quit\tCtrl+Q") ? "Quit shows Ctrl+Q" : text);
  /* The message is sent, not posted, so the frame's WM_INITMENU handling and its EnableMenuItems
     cycle have finished before the states are read. */
  SendMessageA_(frame, kInitMenu, (unsigned)bar, 0);
  say(GetMenuState_(file, 0, kByPosition) & kGrayed ? "Connect gray" : "Connect enabled");
  say(GetMenuState_(file, 2, kByPosition) & kGrayed ? "Quit gray" : "Quit enabled");
  /* The command carries the item identifier and no control handle, so the frame treats it as a
     menu command; it runs once RuntimeRun pumps. */
  PostMessageA_(frame, kCommand, GetMenuItemID_(file, 0), 0);
  unsigned char keys[256];
  GetKeyboardState_(keys);
  /* The high bit marks a key as down; Control is set so that the posted key-down spells "Ctrl+Q". */
  keys[kControlKey] = 0x80;
  SetKeyboardState_(keys);
  /* The frame has no pane, so preTranslate looks the key up among the menu shortcuts only and runs
     Quit's command. */
  PostMessageA_(frame, kKeyDown, 'Q', 0);
  /* Both posted messages are handled in order. Because quitAction returns 0, the quit goes on and
     the loop ends before "done" is printed. */
  RuntimeRun();
  say("done");
}
