/* The stand-in for the carried plug-in: its control BevelButton, named by
 * the class list and used through deferred imports as the carried image
 * uses it. */
#include "../../objects/tests/say.h"

void DeleteAllRows(ZvObject* self) ZV_IMPORT("!MBevelButton!DeleteAllRows");
void AddSeparator(ZvObject* self) ZV_IMPORT("!MBevelButton!AddSeparator");
void AddRow(ZvObject* self, ZvString* text) ZV_IMPORT("!MBevelButton!AddRow(text As String)");
ZvString* List(ZvObject* self, int row) ZV_IMPORT("!MBevelButton!List(row As Integer) As String");
int MenuValueGet(ZvObject* self, int field) ZV_IMPORT("!GBevelButton!MenuValue");
void MenuValueSet(ZvObject* self, int field, int value) ZV_IMPORT("!SBevelButton!MenuValue");

ZV_LITERAL(nBevelButton, "BevelButton");
ZV_LITERAL(alpha, "Alpha");
ZV_LITERAL(beta, "Beta");

static zv_word const bevelRef[] = {ZV_CLASS_REF(ZV_STR(nBevelButton))};
zv_word const ZvClassList[] = {ZV_W(1), ZV_W(bevelRef), ZV_W(0)};

/* A plug-in control's data starts after the 96 bytes of control fields. */
enum { MENU_VALUE = 96 };

static void sayRow(ZvObject* b, int row) {
  ZvString* s = List(b, row);
  sayNumber("row ", row);
  sayString("  ", s);
  RuntimeUnlockString(s);
}

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  ZvObject* b = RuntimeNewObject(0);
  sayNumber("MenuValue ", MenuValueGet(b, MENU_VALUE));
  AddRow(b, ZV_STR(alpha));
  AddSeparator(b);
  AddRow(b, ZV_STR(beta));
  for (int row = 0; row < 4; ++row) sayRow(b, row);
  MenuValueSet(b, MENU_VALUE, 2);
  sayNumber("MenuValue ", MenuValueGet(b, MENU_VALUE));
  say(ZV_STR(alpha)->references > 1 ? "rows hold their text" : "rows lost their text");
  DeleteAllRows(b);
  sayRow(b, 0);
  say(ZV_STR(alpha)->references == 1 ? "rows let their text go" : "rows kept their text");
  RuntimeUnlockObject(b);
  RuntimeRun();
  say("ran");
}
