/* A PopupMenu built from its form (PopupWindow.form): its rows from
 * InitialValue, the ListIndex of the form selected without Change, a row
 * chosen by a key sent to the combo box, one set quietly by the control's
 * own message, and one assigned by the image.  A field bound to the
 * popup's RowTagProvider part shows the chosen row's tag. */
#include "../../objects/tests/say.h"

extern zv_word const PopupWindow[];

ZvObject* RuntimeCreateWindow(const void* descriptor, ZvObject** slot);
void RuntimeCloseWindow(ZvObject* w);
ZvObject* RuntimeControlFetch(ZvObject* w, ZvString* name);
void* controlMacControlHandleGetter(ZvObject* c, int parameter);
int RuntimePopupCountGetter(ZvObject* p);
int RuntimePopupSelectionGetter(ZvObject* p);
void RuntimePopupSelectionSetter(ZvObject* p, int parameter, int row);
void RuntimePopupAddRow(ZvObject* p, ZvString* text);
ZvString* popupTextGetter(ZvObject* p);
void setPopupRowTag(ZvObject* p, int row, ZvObject* tag);
ZvObject* intToVariant(int value);
ZvString* editTextGetter(ZvObject* field, int parameter);
void RuntimeUnlockObject(ZvObject* o);
void RuntimeUnlockString(ZvString* s);
long __stdcall SendMessageA_(void* window, unsigned message, unsigned wParam, long lParam)
    ZV_IMPORT("!Xuser32.dll!SendMessageA");

/* Window message and key codes passed to SendMessage, under the names this test uses. */
enum { kKeyDown = 0x0100, kDownKey = 0x28, kSetSelection = 0x014E };

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nWindow, "Window");
ZV_LITERAL(nPopupWindow, "PopupWindow");
ZV_LITERAL(nPopupMenu, "PopupMenu");
ZV_LITERAL(nServers, "ServersPopup");
ZV_LITERAL(nEditField, "EditField");
ZV_LITERAL(nStringBinder, "stringBinder");
ZV_LITERAL(eChange, "Change");
ZV_LITERAL(kServers, "Servers");
ZV_LITERAL(kDelta, "Delta");
ZV_LITERAL(kPort, "Port");

/* Prints the selection as it stands at the moment Change runs. */
static void serversChange(ZvObject* p) { sayNumber("Change ", RuntimePopupSelectionGetter(p)); }

static void sayText(ZvObject* p) {
  /* The getter's string is unlocked once printed; sayPort below follows the same rule. */
  ZvString* t = popupTextGetter(p);
  sayString("text ", t);
  RuntimeUnlockString(t);
}

static void sayPort(ZvObject* field) {
  ZvString* t = editTextGetter(field, 0);
  sayString("port ", t);
  RuntimeUnlockString(t);
}

static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const windowRef[] = {ZV_CLASS_REF(ZV_STR(nWindow))};
static zv_word const popupWindow[] = {ZV_CLASS(120, ZV_STR(nPopupWindow), 1), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                      ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0),
                                      ZV_VTABLE(0)};
static zv_word const popupMenuRef[] = {ZV_CLASS_REF(ZV_STR(nPopupMenu))};
static zv_word const servers[] = {ZV_CLASS(124, ZV_STR(nServers), 3), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                  ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1),
                                  ZV_HANDLER(ZV_STR(eChange), serversChange, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};

static zv_word const editFieldRef[] = {ZV_CLASS_REF(ZV_STR(nEditField))};
static zv_word const stringBinderRef[] = {ZV_CLASS_REF(ZV_STR(nStringBinder))};

/* The leading 7 matches the number of class entries before the closing 0. */
zv_word const ZvClassList[] = {ZV_W(7),          ZV_W(applicationRef), ZV_W(windowRef),       ZV_W(popupWindow),
                               ZV_W(popupMenuRef), ZV_W(servers),        ZV_W(editFieldRef), ZV_W(stringBinderRef),
                               ZV_W(0)};

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* slot = 0;
  ZvObject* w = RuntimeCreateWindow(PopupWindow, &slot);
  ZvObject* p = RuntimeControlFetch(w, ZV_STR(kServers));
  ZvObject* port = RuntimeControlFetch(w, ZV_STR(kPort));
  /* Used as the combo box window that receives the key and the selection message below. */
  void* combo = controlMacControlHandleGetter(p, 0);
  ZvObject* tag = intToVariant(3230);
  /* Row 2 carries the tag that the Port field shows through its RowTagProvider binding when that
     row is chosen; the test drops its own lock on the tag right after. */
  setPopupRowTag(p, 2, tag);
  RuntimeUnlockObject(tag);
  sayNumber("rows ", RuntimePopupCountGetter(p));
  /* Printed before any key reaches the combo, so it is the row chosen while the form was built. */
  sayNumber("selected ", RuntimePopupSelectionGetter(p));
  sayText(p);
  /* Sent, not posted, so the combo handles the key before the next lines read the text and the
     Port field. */
  SendMessageA_(combo, kKeyDown, kDownKey, 1);
  sayText(p);
  sayPort(port);
  /* Only the selection is printed afterwards, so the output shows the row without a Change line
     before it. */
  SendMessageA_(combo, kSetSelection, 0, 0);
  sayNumber("selected ", RuntimePopupSelectionGetter(p));
  /* Delta is added before row 3 is assigned, and sayText then prints the text of the row the image
     chose. */
  RuntimePopupAddRow(p, ZV_STR(kDelta));
  RuntimePopupSelectionSetter(p, 0, 3);
  sayText(p);
  RuntimeCloseWindow(w);
  RuntimeRun();
}
