/* An exception that nothing catches: message 4 of the settings, with the
 * class name for "%1", and the process ends.  The class to raise is chosen
 * by the test's command line: "bounds", "end" or "anonymous". */
#include "say.h"

const char* __stdcall GetCommandLineA_(void) ZV_IMPORT("!Xkernel32.dll!GetCommandLineA");

ZV_LITERAL(nOutOfBounds, "OutOfBoundsException");
ZV_LITERAL(nEnd, "EndException");
ZV_LITERAL(nRuntimeException, "RuntimeException");

static zv_word const outOfBounds[] = {ZV_CLASS_REF(ZV_STR(nOutOfBounds))};
static zv_word const endException[] = {ZV_CLASS_REF(ZV_STR(nEnd))};
static zv_word const runtimeException[] = {ZV_CLASS_REF(ZV_STR(nRuntimeException))};
static zv_word const anonymous[] = {ZV_CLASS(24, 0, 2), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
                                    ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};

#define MESSAGE4 "Exception %1 was not handled (%1)."
/* The settings stream: five messages, the fifth (message 4) with "%1". */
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

zv_word const ZvClassList[] = {ZV_W(4), ZV_W(outOfBounds), ZV_W(endException), ZV_W(runtimeException),
                               ZV_W(anonymous), ZV_W(1), ZV_W(&settings)};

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
  const char* line = GetCommandLineA_();
  int cls = endsWith(line, "end") ? 1 : endsWith(line, "anonymous") ? 3 : 0;
  ZvObject* x = RuntimeNewObject(cls);
  RuntimeRaiseException(x);
  say("still running");
}
