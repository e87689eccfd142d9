/* Slider, ScrollBar, TabPanel, ProgressBar, StaticText and a Rectangle
 * built from RangesWindow.form and driven through their native controls:
 * keys to the track bar and the scroll bar, scroll messages to the
 * window, a click on the second tab, then the tab panel's Value. */
#include "../../objects/tests/say.h"

extern zv_word const RangesWindow[];

ZvObject* RuntimeCreateWindow(const void* descriptor, ZvObject** slot);
void RuntimeShowWindow(ZvObject* w);
void RuntimeCloseWindow(ZvObject* w);
ZvObject* RuntimeControlFetch(ZvObject* w, ZvString* name);
void* controlMacControlHandleGetter(ZvObject* c, int parameter);
void* windowHWNDGetter(ZvObject* w, int parameter);
int scrollerPropGetter(ZvObject* c, int parameter);
int tabPanelValueGetter(ZvObject* c, int parameter);
void tabPanelValueSetter(ZvObject* c, int parameter, int value);
int progressValueGetter(ZvObject* c, int parameter);
long __stdcall SendMessageA_(void* h, unsigned m, unsigned w, long l) ZV_IMPORT("!Xuser32.dll!SendMessageA");
int __stdcall IsWindowVisible_(void* h) ZV_IMPORT("!Xuser32.dll!IsWindowVisible");
int __stdcall IsWindowEnabled_(void* h) ZV_IMPORT("!Xuser32.dll!IsWindowEnabled");

enum { WM_KEYDOWN = 0x100, WM_HSCROLL = 0x114, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202 };
enum { VK_END = 0x23, VK_HOME = 0x24, VK_RIGHT = 0x27 };
enum { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL };
/* kValue is the parameter both ValueChanged handlers pass to scrollerPropGetter. */
enum { TCM_GETITEMRECT = 0x130A, kValue = 100 };

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nWindow, "Window");
ZV_LITERAL(nRangesWindow, "RangesWindow");
ZV_LITERAL(nSlider, "Slider");
ZV_LITERAL(nScrollBar, "ScrollBar");
ZV_LITERAL(nTabPanel, "TabPanel");
ZV_LITERAL(nProgressBar, "ProgressBar");
ZV_LITERAL(nStaticText, "StaticText");
ZV_LITERAL(nRectangle, "Rectangle");
ZV_LITERAL(nLevelSlider, "LevelSlider");
ZV_LITERAL(nMainScroll, "MainScroll");
ZV_LITERAL(nPages, "Pages");
ZV_LITERAL(eValueChanged, "ValueChanged");
ZV_LITERAL(eChange, "Change");
ZV_LITERAL(kTabs, "Tabs");
ZV_LITERAL(kLevel, "Level");
ZV_LITERAL(kDone, "Done");
ZV_LITERAL(kNowhere, "Nowhere");
ZV_LITERAL(kScroll, "Scroll");
ZV_LITERAL(kEmpty, "Empty");

static ZvObject* window;

/* Fetches the window's control by name and returns its native handle for the Win32 calls. */
static void* handle(ZvString* name) { return controlMacControlHandleGetter(RuntimeControlFetch(window, name), 0); }

static void levelChanged(ZvObject* c) { sayNumber("Level ", scrollerPropGetter(c, kValue)); }
static void scrollChanged(ZvObject* c) { sayNumber("Scroll ", scrollerPropGetter(c, kValue)); }
/* The pages have switched by the time Change is raised. */
static void pagesChanged(ZvObject* c) {
  /* The value first, then each page control's native visibility as seen from inside the handler. */
  sayNumber("Change ", tabPanelValueGetter(c, 0));
  sayNumber("  Level shown ", IsWindowVisible_(handle(ZV_STR(kLevel))));
  sayNumber("  Done shown ", IsWindowVisible_(handle(ZV_STR(kDone))));
}

static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const windowRef[] = {ZV_CLASS_REF(ZV_STR(nWindow))};
static zv_word const rangesWindow[] = {ZV_CLASS(120, ZV_STR(nRangesWindow), 1), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                       ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const sliderRef[] = {ZV_CLASS_REF(ZV_STR(nSlider))};
static zv_word const scrollBarRef[] = {ZV_CLASS_REF(ZV_STR(nScrollBar))};
static zv_word const tabPanelRef[] = {ZV_CLASS_REF(ZV_STR(nTabPanel))};
static zv_word const progressRef[] = {ZV_CLASS_REF(ZV_STR(nProgressBar))};
static zv_word const staticRef[] = {ZV_CLASS_REF(ZV_STR(nStaticText))};
static zv_word const levelSlider[] = {ZV_CLASS(120, ZV_STR(nLevelSlider), 3), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                      ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                      ZV_HANDLER(ZV_STR(eValueChanged), levelChanged, 0), ZV_MENU_HANDLERS(0),
                                      ZV_VTABLE(0)};
static zv_word const mainScroll[] = {ZV_CLASS(120, ZV_STR(nMainScroll), 4), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                     ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                     ZV_HANDLER(ZV_STR(eValueChanged), scrollChanged, 0), ZV_MENU_HANDLERS(0),
                                     ZV_VTABLE(0)};
/* Pages handles Change, while LevelSlider and MainScroll handle ValueChanged, each printing the
   value it reads. */
static zv_word const pages[] = {ZV_CLASS(124, ZV_STR(nPages), 5), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                ZV_HANDLER(ZV_STR(eChange), pagesChanged, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const rectangleRef[] = {ZV_CLASS_REF(ZV_STR(nRectangle))};

/* The leading 12 matches the number of class entries before the closing 0. */
zv_word const ZvClassList[] = {ZV_W(12),           ZV_W(applicationRef), ZV_W(windowRef),   ZV_W(rangesWindow),
                               ZV_W(sliderRef),    ZV_W(scrollBarRef),   ZV_W(tabPanelRef), ZV_W(progressRef),
                               ZV_W(staticRef),    ZV_W(levelSlider),    ZV_W(mainScroll),  ZV_W(pages),
                               ZV_W(rectangleRef), ZV_W(0)};

/* Horizontal scroll messages go to the parent window with the bar's handle in lParam, which is how
   the window tells which bar they concern. */
static void scroll(void* bar, int code) { SendMessageA_(windowHWNDGetter(window, 0), WM_HSCROLL, code, (long)bar); }

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* slot = 0;
  window = RuntimeCreateWindow(RangesWindow, &slot);
  say(window ? "created" : "not created");
  /* Nothing below can run without the window. */
  if (!window) return;
  RuntimeShowWindow(window);
  /* Read right after showing and before any input, so they record which page the panel starts on
     and how Nowhere and Empty are set up. */
  sayNumber("Level shown ", IsWindowVisible_(handle(ZV_STR(kLevel))));
  sayNumber("Done shown ", IsWindowVisible_(handle(ZV_STR(kDone))));
  sayNumber("Nowhere shown ", IsWindowVisible_(handle(ZV_STR(kNowhere))));
  sayNumber("Empty enabled ", IsWindowEnabled_(handle(ZV_STR(kEmpty))));
  /* Done's Value is read through the runtime getter, not the native control. */
  sayNumber("Done at ", progressValueGetter(RuntimeControlFetch(window, ZV_STR(kDone)), 0));

  void* level = handle(ZV_STR(kLevel));
  /* Each key goes straight to the track bar; Level is printed for each key that moves the value. */
  SendMessageA_(level, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageA_(level, WM_KEYDOWN, VK_END, 0);
  SendMessageA_(level, WM_KEYDOWN, VK_END, 0); /* at the end already: no change */

  void* bar = handle(ZV_STR(kScroll));
  /* Steps through the line, page, top and bottom, thumb and end-of-scroll codes, then a Home key
     goes straight to the bar. */
  scroll(bar, SB_LINEDOWN);
  scroll(bar, SB_PAGEUP); /* 7 - 8 clamps to 0 */
  scroll(bar, SB_LINEUP);
  scroll(bar, SB_BOTTOM);
  scroll(bar, SB_THUMBTRACK); /* not LiveScroll */
  scroll(bar, SB_ENDSCROLL);
  SendMessageA_(bar, WM_KEYDOWN, VK_HOME, 0);

  /* r receives the second tab's rectangle as left, top, right and bottom, so the click below lands
     on that tab. */
  void* tabs = handle(ZV_STR(kTabs));
  int r[4] = {0, 0, 0, 0};
  SendMessageA_(tabs, TCM_GETITEMRECT, 1, (long)r);
  /* The rectangle's centre packed as the mouse position, y in the high 16 bits and x in the low:
     for r = {10, 2, 60, 22} that is x 35, y 12, giving (12 << 16) | 35. */
  const long at = ((r[1] + r[3]) / 2 << 16) | ((r[0] + r[2]) / 2 & 0xFFFF);
  /* Down then up at that point, both sent, so the tab control selects tab 1 and the panel's Change
     prints before the next line runs. */
  SendMessageA_(tabs, WM_LBUTTONDOWN, 1, at);
  SendMessageA_(tabs, WM_LBUTTONUP, 0, at);
  /* Value 0 returns to the first tab; as with the click, Change follows the page switch and prints
     the visibility it finds. */
  tabPanelValueSetter(RuntimeControlFetch(window, ZV_STR(kTabs)), 0, 0);

  RuntimeCloseWindow(window);
  RuntimeRun();
}
