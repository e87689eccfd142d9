/* Push buttons, check boxes, radio buttons and a group box built from
 * ButtonsWindow.form (captions, Default and Cancel from the form) and driven through their native controls: clicks sent
 * to the buttons, then keys posted to the window and handled by the event
 * loop (Enter on the focused button, Alt and a mnemonic, Esc for the
 * Cancel button, whose Action closes the window). */
#include "../../objects/tests/say.h"

extern zv_word const ButtonsWindow[];

ZvObject* RuntimeCreateWindow(const void* descriptor, ZvObject** slot);
void RuntimeCloseWindow(ZvObject* w);
ZvObject* RuntimeControlFetch(ZvObject* w, ZvString* name);
void* windowHWNDGetter(ZvObject* w, int parameter);
unsigned char checkBoxValueGetter(ZvObject* c, int parameter);
unsigned char radioValueGetter(ZvObject* r, int parameter);
void controlEnabledSetter(ZvObject* c, int parameter, unsigned char on);
void* __stdcall FindWindowExA_(void* parent, void* after, const char* cls, const char* title)
    ZV_IMPORT("!Xuser32.dll!FindWindowExA");
long __stdcall SendMessageA_(void* h, unsigned m, unsigned w, long l) ZV_IMPORT("!Xuser32.dll!SendMessageA");
int __stdcall PostMessageA_(void* h, unsigned m, unsigned w, long l) ZV_IMPORT("!Xuser32.dll!PostMessageA");
void* __stdcall SetFocus_(void* h) ZV_IMPORT("!Xuser32.dll!SetFocus");
int __stdcall GetKeyboardState_(unsigned char* keys) ZV_IMPORT("!Xuser32.dll!GetKeyboardState");
int __stdcall SetKeyboardState_(unsigned char* keys) ZV_IMPORT("!Xuser32.dll!SetKeyboardState");

#define BM_CLICK 0x00F5
#define WM_KEYDOWN 0x0100
#define WM_SYSKEYDOWN 0x0104
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_MENU 0x12
#define ALT_DOWN (1L << 29)

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nWindow, "Window");
ZV_LITERAL(nButtonsWindow, "ButtonsWindow");
ZV_LITERAL(nPushButton, "PushButton");
ZV_LITERAL(nCheckBox, "CheckBox");
ZV_LITERAL(nRadioButton, "RadioButton");
ZV_LITERAL(nGroupBox, "GroupBox");
ZV_LITERAL(nTestPush, "TestPush");
ZV_LITERAL(nTestCheck, "TestCheck");
ZV_LITERAL(nTestRadio, "TestRadio");
ZV_LITERAL(eAction, "Action");
ZV_LITERAL(kA, "A");
ZV_LITERAL(kB, "B");
ZV_LITERAL(kX, "X");
ZV_LITERAL(kSave, "Save");
ZV_LITERAL(kQuit, "Quit");

static ZvObject* window;
static ZvObject* save;
static int saves;

/* A control keeps its name after the header, its window and its pane. */
static ZvString* nameOf(ZvObject* c) { return ((ZvString**)c)[8]; }

static void pushAction(ZvObject* b) {
  sayString("Action ", nameOf(b));
  if (b == save && ++saves == 2) controlEnabledSetter(save, 0, 0); /* its mnemonic is ignored from now on */
  if (b == RuntimeControlFetch(window, ZV_STR(kQuit))) RuntimeCloseWindow(window);
}
static void checkAction(ZvObject* c) { sayNumber("Action Wrap ", checkBoxValueGetter(c, 0)); }
static void radioAction(ZvObject* r) { sayString("Action ", nameOf(r)); }

static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const windowRef[] = {ZV_CLASS_REF(ZV_STR(nWindow))};
static zv_word const buttonsWindow[] = {ZV_CLASS(120, ZV_STR(nButtonsWindow), 1), ZV_NO_CONSTRUCTOR,
                                        ZV_IS_INTERFACE(0), ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0),
                                        ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const testPush[] = {ZV_CLASS(120, ZV_STR(nTestPush), 7), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                   ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                   ZV_HANDLER(ZV_STR(eAction), pushAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const testCheck[] = {ZV_CLASS(132, ZV_STR(nTestCheck), 8), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                    ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                    ZV_HANDLER(ZV_STR(eAction), checkAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const testRadio[] = {ZV_CLASS(124, ZV_STR(nTestRadio), 9), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                    ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                    ZV_HANDLER(ZV_STR(eAction), radioAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const groupBoxRef[] = {ZV_CLASS_REF(ZV_STR(nGroupBox))};
static zv_word const pushButtonRef[] = {ZV_CLASS_REF(ZV_STR(nPushButton))};
static zv_word const checkBoxRef[] = {ZV_CLASS_REF(ZV_STR(nCheckBox))};
static zv_word const radioButtonRef[] = {ZV_CLASS_REF(ZV_STR(nRadioButton))};

/* Class numbers 3 to 6 are the form's: 3 TestPush, 4 TestCheck, 5 TestRadio, 6 GroupBox. */
zv_word const ZvClassList[] = {ZV_W(10),
                               ZV_W(applicationRef),
                               ZV_W(windowRef),
                               ZV_W(buttonsWindow),
                               ZV_W(testPush),
                               ZV_W(testCheck),
                               ZV_W(testRadio),
                               ZV_W(groupBoxRef),
                               ZV_W(pushButtonRef),
                               ZV_W(checkBoxRef),
                               ZV_W(radioButtonRef),
                               ZV_W(0)};

static ZvObject* fetch(ZvString* name) { return RuntimeControlFetch(window, name); }

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* slot = 0;
  window = RuntimeCreateWindow(ButtonsWindow, &slot);
  if (!window) {
    say("not created");
    return;
  }
  void* h = windowHWNDGetter(window, 0);
  save = fetch(ZV_STR(kSave));

  /* Clicks on the native controls. */
  void* wrap = FindWindowExA_(h, 0, "BUTTON", "&Wrap && fold");
  if (!wrap) {
    say("no native buttons");
    RuntimeCloseWindow(window);
    RuntimeRun();
    return;
  }
  SendMessageA_(wrap, BM_CLICK, 0, 0);
  SendMessageA_(wrap, BM_CLICK, 0, 0);
  SendMessageA_(FindWindowExA_(h, 0, "BUTTON", "A"), BM_CLICK, 0, 0);
  SendMessageA_(FindWindowExA_(h, 0, "BUTTON", "X"), BM_CLICK, 0, 0);
  SendMessageA_(FindWindowExA_(h, 0, "BUTTON", "B"), BM_CLICK, 0, 0);
  sayNumber("A ", radioValueGetter(fetch(ZV_STR(kA)), 0));
  sayNumber("B ", radioValueGetter(fetch(ZV_STR(kB)), 0));
  sayNumber("X ", radioValueGetter(fetch(ZV_STR(kX)), 0));

  /* Keys through the event loop: Enter on the focused Save (not the
   * default OK), Alt+S twice (the second after Save is disabled), Esc. */
  void* saveButton = FindWindowExA_(h, 0, "BUTTON", "&Save");
  SetFocus_(saveButton);
  PostMessageA_(saveButton, WM_KEYDOWN, VK_RETURN, 1);
  unsigned char keys[256];
  GetKeyboardState_(keys);
  keys[VK_MENU] = 0x80;
  SetKeyboardState_(keys);
  PostMessageA_(saveButton, WM_SYSKEYDOWN, 'S', 1 | ALT_DOWN);
  PostMessageA_(saveButton, WM_SYSKEYDOWN, 'S', 1 | ALT_DOWN);
  PostMessageA_(h, WM_KEYDOWN, VK_ESCAPE, 1);
  RuntimeRun();
}
