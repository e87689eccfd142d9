/* zv.h: what an application image written in C needs of the runtime.
 *
 * Build image sources with i686-w64-mingw32-gcc -c (see cmake/zvimage.cmake
 * for the flags) and link them with zvlink.  The image's entry point is a
 * function named ZvMain; its class list, when it has one, is named
 * ZvClassList (data words 0 and 1 of the image).
 *
 * Naming runtime services: a call of an undefined function becomes an
 * import of the function's name (without the C underscore), resolved by the
 * runtime at load.  Names that C cannot spell are given with ZV_IMPORT:
 *
 *   int __stdcall Beep_(unsigned, unsigned) ZV_IMPORT("!Xkernel32.dll!Beep");
 *   void AddRow(void* self, ZvString* text) ZV_IMPORT("!MBevelButton!AddRow(text As String)");
 *
 * "!X" names a routine of a system library (its own calling convention);
 * "!M", "!W", "!G", "!S" a method, assignment, getter or setter that a
 * plug-in registered (cdecl).
 *
 * Data the image refers to: take addresses of data freely, from code or
 * data.  Addresses of functions may be stored in data (class descriptors,
 * tables), but code cannot load a function's address as a constant: zvlink
 * refuses it, since an image has no fix-up for it.
 */
#ifndef ZV_ZV_H
#define ZV_ZV_H

#ifdef __cplusplus
extern "C" {
#endif

#define ZV_IMPORT(name) __asm__("\"" name "\"")

typedef const void* zv_word; /* one 32-bit word of an image's tables */
#define ZV_W(x) ((zv_word)(x))

/* STRING: a reference to a string record, or null (the empty string).  The
 * buffer is a length byte (the length, at most 255), the bytes and a zero
 * byte. */
typedef struct ZvString {
  int references;
  unsigned char* buffer;
  int capacity; /* buffer size; equal to the length for literals */
  int length;   /* at least 1 */
} ZvString;

/* Object header: every object begins with these 24 bytes; an image class
 * keeps its fields after its built-in ancestor's instance size. */
typedef struct ZvObject {
  int references;
  void* classRecord;
  struct ZvObject* previous;
  struct ZvObject* next;
  int reserved[2];
} ZvObject;

_Static_assert(sizeof(ZvString) == 16, "string record");
_Static_assert(sizeof(ZvObject) == 24, "object header");

/* A string literal of the image: its buffer (padded to 4 bytes) lies just
 * before its record, the count starts at 1 and is never given back.  Use at
 * file scope; ZV_STR(name) is then the ZvString*.  The empty string is
 * null, never a literal.
 *
 *   ZV_LITERAL(hello, "Hello");   ...   RuntimeMsgBox(ZV_STR(hello));
 */
#define ZV_LITERAL(name, text)                                                                  \
  static struct {                                                                               \
    unsigned char length;                                                                       \
    char bytes[((sizeof(text) + 4) & ~3u) - 1];                                                 \
    ZvString record;                                                                            \
  } name##_zvliteral = {sizeof(text) - 1 > 255 ? 255 : sizeof(text) - 1, text,                  \
                        {1, &name##_zvliteral.length, sizeof(text) - 1, sizeof(text) - 1}};     \
  _Static_assert(sizeof(text) > 1, "the empty string is null, not a literal")
#define ZV_STR(name) (&name##_zvliteral.record)

/* The class list (data word 1): N, N class descriptors, M, M project items
 * (item numbers from 1; an address may be 0).
 *
 *   static zv_word const ZvClassList[] = { ZV_W(2), ZV_W(appClassRef), ZV_W(myApp), ZV_W(0) };
 */

/* Kind 1: a class that the runtime or a plug-in provides, by name. */
#define ZV_CLASS_REF(name) ZV_W(1), ZV_W(name)

/* Kind 0: a class of the image.  Follow ZV_CLASS with, in this order:
 *   ZV_NO_CONSTRUCTOR or ZV_CONSTRUCTOR(ctor, dtor)   (each called (object, class record))
 *   ZV_IS_INTERFACE(0 or 1)
 *   ZV_INTERFACES(k), then k class numbers
 *   ZV_METHODS(m), then m ZV_METHOD(name, routine) (an interface: m names only)
 *   ZV_HANDLERS(h), then h ZV_HANDLER(event name, routine, event number)
 *     (event number 0 for the events of built-in classes)
 *   ZV_MENU_HANDLERS(n), then n ZV_MENU_HANDLER(menu item name, routine)
 *   ZV_VTABLE(v), then v routines
 * name is a ZvString* (ZV_STR) or 0 for an anonymous class; super is a class
 * number or -1. */
#define ZV_CLASS(size, name, super) ZV_W(0), ZV_W(size), ZV_W(name), ZV_W(super)
#define ZV_NO_CONSTRUCTOR ZV_W(0)
#define ZV_CONSTRUCTOR(ctor, dtor) ZV_W(1), ZV_W(ctor), ZV_W(dtor)
#define ZV_IS_INTERFACE(flag) ZV_W(flag)
#define ZV_INTERFACES(k) ZV_W(k)
#define ZV_METHODS(m) ZV_W(m)
#define ZV_METHOD(name, routine) ZV_W(name), ZV_W(routine)
#define ZV_HANDLERS(h) ZV_W(h)
#define ZV_HANDLER(event, routine, number) ZV_W(event), ZV_W(routine), ZV_W(number)
#define ZV_MENU_HANDLERS(n) ZV_W(n)
#define ZV_MENU_HANDLER(item, routine) ZV_W(item), ZV_W(routine)
#define ZV_VTABLE(v) ZV_W(v)

/* Project items: each a descriptor that starts with its kind; items.h
 * names the kinds and says what follows each. */
#include "items.h"

/* The settings stream (project item 4), bytes in this order:
 *   byte (file-type code), BE32 (stored), BE32 language code,
 *   count of file types, then per type four texts: name, creator, type, extension,
 *   count of messages, then the messages (message 4: the unhandled-exception
 *   text, "%1" standing for the class name),
 *   byte MDI flag, text application title.
 * A count is the variable-length form: first byte bit 7 more bytes, bit 6
 * negative, six low bits; further bytes seven bits each.  A text is a count
 * then its bytes.  In C: */
#define ZV_BE32(x) (unsigned char)((x) >> 24), (unsigned char)((x) >> 16), (unsigned char)((x) >> 8), (unsigned char)(x)
#define ZV_COUNT1(n) (unsigned char)(n)                                     /* 0 .. 63 */
#define ZV_COUNT2(n) (unsigned char)(0x80 | ((n) & 63)), (unsigned char)((n) >> 6) /* 64 .. 8191 */
/* A settings item with a stream of n bytes: */
#define ZV_SETTINGS_ITEM(n) struct { zv_word kind, list, length; unsigned char stream[n]; }

/* The start-up services, in the order the entry point calls them. */
void Win32InstallPlugins(const void* pluginList);
void RuntimeInit(const void* classList);
int RuntimeRun(void);
/* The plug-in list of the image (0 without plug-ins), defined by the build
 * (cmake/zvimage.cmake); pass it to Win32InstallPlugins. */
extern const void* const ZvPlugins;

/* Objects */
ZvObject* RuntimeNewObject(int classNumber);
ZvObject* RuntimeLockObject(ZvObject* object);
void RuntimeUnlockObject(ZvObject* object);
int RuntimeObjectIsa(ZvObject* object, int classNumber);
void RuntimeCheckCast(ZvObject* object, int classNumber);
void RuntimeNilObject(void);
ZvObject* RuntimeProjectObject(int item);
void RuntimeRaiseException(ZvObject* exception);
void RuntimeReraiseException(ZvObject* exception);
void RuntimeStackCheck(void);
void* RuntimeFindHookCode(ZvObject* object, int eventNumber);
void* FindVTableCode(ZvObject* object, int index);
void* FindInterfaceVTableCode(ZvObject* object, int method, int interfaceClass);
void lineTrace(ZvString* text);

/* Strings: arguments are borrowed, results owned by the caller. */
void RuntimeLockString(ZvString* s);
void RuntimeUnlockString(ZvString* s);
ZvString* RuntimeAddString(ZvString* a, ZvString* b);
int RuntimeStringCompare(ZvString* a, ZvString* b);
const char* StringGetCString(ZvString* s);
ZvString* ZOVABuildString(const char* bytes, int count);

/* Application */
void RuntimeMsgBox(ZvString* text);
int ApplicationQuit(void);

#ifdef __cplusplus
}
#endif
#endif
