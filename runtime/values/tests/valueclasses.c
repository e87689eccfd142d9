/* Image code that uses the small value classes through the entry table:
 * a MemoryBlock, a Collection found by a key in other capitals, a Variant
 * and a Date set from TotalSeconds; afterwards none of them is left live.
 * Then one access that raises, chosen by the command line: "bounds" reads a
 * C string from a block with no NUL in it, "mismatch" asks a nil Variant for
 * an integer.  Nothing catches it: message 4 names the class. */
#include "../../objects/tests/say.h"

const char* __stdcall GetCommandLineA_(void) ZV_IMPORT("!Xkernel32.dll!GetCommandLineA");

ZvObject* RuntimeDebugInstance(void);
int RuntimeDebugObjectCount(ZvObject* runtime);
ZvObject* newMemoryBlock(int size);
void memorySetCString(ZvString* text, ZvObject* b, int offset);
ZvString* memoryGetCString(ZvObject* b, int offset);
void memorySetLong(int value, ZvObject* b, int offset);
int memoryGetByte(ZvObject* b, int offset);
void memorySetByte(int value, ZvObject* b, int offset);
void collectionAdd(ZvObject* c, ZvObject* value, ZvString* key);
ZvObject* collectionItem(ZvObject* c, ZvString* key);
ZvObject* intToVariant(int value);
ZvObject* getNilVariant(void);
ZvString* variantToString(ZvObject* v);
int variantToInt(ZvObject* v);
void dateTotalSecondsSetter(ZvObject* d, int parameter, double seconds);
int dateFieldGetter(ZvObject* d, int field);

ZV_LITERAL(abc, "abc");
ZV_LITERAL(key, "Key");
ZV_LITERAL(keyInCapitals, "KEY");
ZV_LITERAL(nCollection, "Collection");
ZV_LITERAL(nDate, "Date");

static zv_word const collectionClass[] = {ZV_CLASS_REF(ZV_STR(nCollection))};
static zv_word const dateClass[] = {ZV_CLASS_REF(ZV_STR(nDate))};

#define MESSAGE4 "Exception %1 was not handled."
static const struct __attribute__((packed)) {
  zv_word kind, list, length;
  unsigned char head[20];
  char message4[sizeof MESSAGE4 - 1];
  unsigned char tail[7];
} settings = {ZV_W(ZV_ITEM_SETTINGS), ZV_W(0), ZV_W(20 + sizeof MESSAGE4 - 1 + 7),
              {0, ZV_BE32(0), ZV_BE32(0), ZV_COUNT1(0), ZV_COUNT1(5), 1, '0', 1, '1', 1, '2', 1, '3',
               ZV_COUNT1(sizeof MESSAGE4 - 1)},
              MESSAGE4,
              {0, ZV_COUNT1(5), 'T', 'i', 't', 'l', 'e'}};

zv_word const ZvClassList[] = {ZV_W(2), ZV_W(collectionClass), ZV_W(dateClass), ZV_W(1), ZV_W(&settings)};

static int endsWith(const char* line, const char* word) {
  unsigned n = lengthOf(line), w = lengthOf(word);
  if (n && line[n - 1] == ' ') --n;
  if (n < w) return 0;
  for (unsigned i = 0; i < w; ++i)
    if (line[n - w + i] != word[i]) return 0;
  return 1;
}

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* runtime = RuntimeDebugInstance();
  const int before = RuntimeDebugObjectCount(runtime);

  ZvObject* block = newMemoryBlock(8);
  memorySetCString(ZV_STR(abc), block, 0);
  ZvString* s = memoryGetCString(block, 0);
  sayString("CString: ", s);
  RuntimeUnlockString(s);
  memorySetLong(0x01020304, block, 4);
  say(memoryGetByte(block, 4) == 4 ? "little-endian" : "big-endian");

  ZvObject* c = RuntimeNewObject(0);
  collectionAdd(c, block, ZV_STR(key));
  ZvObject* found = collectionItem(c, ZV_STR(keyInCapitals));
  say(found == block ? "found by key in other capitals" : "not found");
  RuntimeUnlockObject(found);

  ZvObject* v = intToVariant(-42);
  s = variantToString(v);
  sayString("Variant: ", s);
  RuntimeUnlockString(s);

  ZvObject* d = RuntimeNewObject(1);
  dateTotalSecondsSetter(d, 0, 86400.0 * 59);
  say(dateFieldGetter(d, 0) == 1904 && dateFieldGetter(d, 1) == 2 && dateFieldGetter(d, 2) == 29 ? "1904-02-29"
                                                                                                 : "wrong date");
  RuntimeUnlockObject(d);
  RuntimeUnlockObject(v);
  RuntimeUnlockObject(c);
  RuntimeUnlockObject(block);
  say(RuntimeDebugObjectCount(runtime) == before ? "none left live" : "objects left live");

  if (endsWith(GetCommandLineA_(), "mismatch")) {
    variantToInt(getNilVariant());
  } else {
    ZvObject* full = newMemoryBlock(3);
    memorySetByte('x', full, 0);
    memorySetByte('y', full, 1);
    memorySetByte('z', full, 2);
    memoryGetCString(full, 0);
  }
  say("still running");
}
