/* The test plug-in's global methods, and its class Counter named by the
 * class list (a kind-1 reference) and used through deferred imports. */
#include "../../objects/tests/say.h"

/* Each import name starts with a letter after "!": M for a method, G and S for a property's getter
   and setter, which also take the field's offset. The last import names kernel32's
   GetFileAttributesA. */
int Twice(int n) ZV_IMPORT("!MTwice(n As Integer) As Integer");
ZvString* Where(void) ZV_IMPORT("!MWhere() As String");
int CounterAdd(ZvObject* self, int n) ZV_IMPORT("!MCounter!Add(n As Integer) As Integer");
int CountGet(ZvObject* self, int field) ZV_IMPORT("!GCounter!Count");
void CountSet(ZvObject* self, int field, int value) ZV_IMPORT("!Scounter!count");
ZvString* LabelGet(ZvObject* self, int field) ZV_IMPORT("!GCounter!Label");
void LabelSet(ZvObject* self, int field, ZvString* value) ZV_IMPORT("!SCounter!Label");
unsigned __stdcall GetFileAttributesA_(const char* path) ZV_IMPORT("!Xkernel32.dll!GetFileAttributesA");

ZV_LITERAL(nCounter, "Counter");
ZV_LITERAL(hello, "hello");

static zv_word const counterRef[] = {ZV_CLASS_REF(ZV_STR(nCounter))};
/* The class list holds a count of one, the reference to Counter, and then a closing zero. */
zv_word const ZvClassList[] = {ZV_W(1), ZV_W(counterRef), ZV_W(0)};

/* Counter has no super class: its data starts after the 24-byte header. */
enum { COUNT = 24, LABEL = 28 };

/* Returns 1 when part occurs within the first n bytes of text. The scan stops at n, so text needs
   no terminator. */
static int contains(const char* text, int n, const char* part) {
  int k = (int)lengthOf(part);
  for (int i = 0; i + k <= n; ++i) {
    int j = 0;
    while (j < k && text[i + j] == part[j]) ++j;
    if (j == k) return 1;
  }
  return 0;
}

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  sayNumber("Twice ", Twice(21));

  char path[300];
  ZvString* where = Where();
  int n = where ? where->length : 0;
  /* Where's characters are read from buffer[1] on, and at most 299 are copied, so path always gets
     its terminating zero for the system call at the end. For example, a length of 40 fills
     path[0..39] and puts the zero at 40. */
  for (int i = 0; i < n && i < 299; ++i) path[i] = (char)where->buffer[1 + i];
  path[n < 299 ? n : 299] = 0;
  RuntimeUnlockString(where);
  say(contains(path, n, "\\zvrt-plugins-") && contains(path, n, "\\zvtest.dll") ? "loaded from its own folder"
                                                                                 : path);

  ZvObject* c = RuntimeNewObject(0);
  sayNumber("Count ", CountGet(c, COUNT));
  CountSet(c, COUNT, 5);
  sayNumber("Add ", CounterAdd(c, 3));
  sayNumber("Count ", CountGet(c, COUNT));
  LabelSet(c, LABEL, ZV_STR(hello));
  ZvString* label = LabelGet(c, LABEL);
  /* The check expects the getter to return the very string the setter stored, with a reference
     count of 3 until RuntimeUnlockString drops the one LabelGet handed back. */
  say(label == ZV_STR(hello) && label->references == 3 ? "Label hello, held" : "Label wrong");
  RuntimeUnlockString(label);
  RuntimeUnlockObject(c);
  RuntimeRun();
  /* GetFileAttributesA returns 0xFFFFFFFF when the file does not exist, so this reports whether
     the library was deleted after RuntimeRun. */
  say(GetFileAttributesA_(path) == 0xFFFFFFFFu ? "library removed" : "library left behind");
}
