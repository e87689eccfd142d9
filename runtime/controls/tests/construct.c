/* A window built from its descriptor (compiled from ChatWindow.form):
 * the slot, the controls by key, a clone, show and close.  The controls
 * are of the image's own class, whose CreatePane makes no pane.  With the
 * argument "stay" the window stays up (for a screenshot) until it is
 * closed; with "canvas" the image builds CanvasWindow.form and draws
 * through its Canvas's pane. */
#include "../../objects/tests/say.h"

/* Descriptors compiled from the forms; RuntimeCreateWindow builds a whole window from either one. */
extern zv_word const ChatWindow[];
extern zv_word const CanvasWindow[];

ZvObject* RuntimeCreateWindow(const void* descriptor, ZvObject** slot);
void RuntimeShowWindow(ZvObject* w);
void RuntimeCloseWindow(ZvObject* w);
ZvObject* RuntimeControlFetch(ZvObject* w, ZvString* name);
ZvObject* RuntimeControlArrayItemReference(ZvObject* w, ZvString* name, int index);
ZvObject* RuntimeCloneControlReference(ZvObject* w, ZvString* name);
int windowControlCountGetter(ZvObject* w, int parameter);
ZvObject* canvasGraphicsGetter(ZvObject* c, int parameter);
int graphicsWidthGetter(ZvObject* g, int parameter);
unsigned char WindowVisibleGetter(ZvObject* w, int parameter);
const char* __stdcall GetCommandLineA_(void) ZV_IMPORT("!Xkernel32.dll!GetCommandLineA");

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nWindow, "Window");
ZV_LITERAL(nRectControl, "RectControl");
ZV_LITERAL(nCanvas, "Canvas");
ZV_LITERAL(nChatWindow, "ChatWindow");
ZV_LITERAL(nProbe, "ProbeControl");
ZV_LITERAL(eOpen, "Open");
ZV_LITERAL(eCreatePane, "CreatePane");
ZV_LITERAL(kProbe, "Probe");
ZV_LITERAL(kPicture, "Picture");
ZV_LITERAL(kInside, "Inside");

/* A control keeps its name after the header, its window and its pane. */
static void controlOpen(ZvObject* c) { sayString("Open ", ((ZvString**)c)[8]); }
/* Printed when the runtime raises CreatePane for a probe control, so the output shows which
   controls reach that step and in what order. */
static void controlCreatePane(ZvObject* c) { sayString("CreatePane ", ((ZvString**)c)[8]); }
static void windowOpen(ZvObject* w) { say("Open ChatWindow"); }

static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const windowRef[] = {ZV_CLASS_REF(ZV_STR(nWindow))};
/* The count given to ZV_HANDLERS matches the ZV_HANDLER entries after it: one Open handler here,
   two for the probe class below. */
static zv_word const chatWindow[] = {ZV_CLASS(120, ZV_STR(nChatWindow), 1), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                     ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                     ZV_HANDLER(ZV_STR(eOpen), windowOpen, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const probe[] = {ZV_CLASS(92, ZV_STR(nProbe), 5), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(2),
                                ZV_HANDLER(ZV_STR(eOpen), controlOpen, 0),
                                ZV_HANDLER(ZV_STR(eCreatePane), controlCreatePane, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const canvasRef[] = {ZV_CLASS_REF(ZV_STR(nCanvas))};
static zv_word const rectControlRef[] = {ZV_CLASS_REF(ZV_STR(nRectControl))};

/* The leading 6 matches the number of class entries that follow, and a 0 word closes the list. */
zv_word const ZvClassList[] = {ZV_W(6), ZV_W(applicationRef), ZV_W(windowRef), ZV_W(chatWindow),
                               ZV_W(probe), ZV_W(canvasRef), ZV_W(rectControlRef), ZV_W(0)};

/* Returns 1 when word matches starting at any position of the command line, so the word is found
   inside a longer argument or the program path as well as standing alone. */
static int argument(const char* word) {
  for (const char* line = GetCommandLineA_(); *line; ++line) {
    int i = 0;
    while (word[i] && line[i] == word[i]) ++i;
    if (!word[i]) return 1;
  }
  return 0;
}

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* slot = 0;
  if (argument("canvas")) {
    ZvObject* w = RuntimeCreateWindow(CanvasWindow, &slot);
    say(w ? "created" : "not created");
    ZvObject* g = canvasGraphicsGetter(RuntimeControlFetch(w, ZV_STR(kPicture)), 0);
    /* -1 is printed when the Canvas hands back no graphics object. */
    sayNumber("canvas width ", g ? graphicsWidthGetter(g, 0) : -1);
    RuntimeCloseWindow(w);
    /* The canvas run closes its window and returns here, before any ChatWindow is built. */
    RuntimeRun();
    return;
  }
  ZvObject* w = RuntimeCreateWindow(ChatWindow, &slot);
  /* RuntimeCreateWindow is expected both to return the window and to store it in slot. */
  say(w && slot == w ? "created, in the slot" : "not created");
  sayNumber("controls ", windowControlCountGetter(w, 0));
  sayNumber("visible ", WindowVisibleGetter(w, 0));
  /* Probe is looked up as item 0 of a control array, while Picture and Inside are fetched by plain
     name. */
  say(RuntimeControlArrayItemReference(w, ZV_STR(kProbe), 0) ? "Probe(0) found" : "no Probe(0)");
  say(RuntimeControlFetch(w, ZV_STR(kPicture)) ? "Picture found" : "no Picture");
  say(RuntimeControlFetch(w, ZV_STR(kInside)) ? "Inside found" : "no Inside");
  ZvObject* clone = RuntimeCloneControlReference(w, ZV_STR(kProbe));
  /* Cloning Probe adds an item to its array, expected at index 1; the second control count then
     shows the growth. */
  say(clone == RuntimeControlArrayItemReference(w, ZV_STR(kProbe), 1) ? "clone is Probe(1)" : "clone is not Probe(1)");
  sayNumber("controls ", windowControlCountGetter(w, 0));
  /* Visible is printed before and after this call, so the output records the change
     RuntimeShowWindow makes. */
  RuntimeShowWindow(w);
  sayNumber("visible ", WindowVisibleGetter(w, 0));
  /* With "stay" the window is left open and RuntimeRun keeps running until it is closed by hand. */
  if (!argument("stay")) RuntimeCloseWindow(w);
  RuntimeRun();
}
