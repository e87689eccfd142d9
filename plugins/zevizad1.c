/* zevizad1.dll: the control BevelButton, a raised button that opens a
 * drop-down menu of rows when pressed.  The image fills the menu with
 * DeleteAllRows, AddSeparator and AddRow, reads a row back with List, and
 * reads or sets the chosen row through MenuValue (-1 for none); Caption is
 * the text on the button.  Choosing a row from the menu sets MenuValue and
 * raises the control's Action event.
 *
 * Everything it draws goes through the runtime's Graphics services. */
#include <windows.h>
#include <zv/plugin.h>

/* buffer holds a length byte, then the text, then a zero byte. That is why mouseDown passes buffer
   + 1 to AppendMenuA as C text. */
typedef struct ZvStringRecord {
  int references;
  unsigned char* buffer; /* length byte, the bytes, a zero byte */
  int capacity;
  int length;
} ZvStringRecord;
typedef ZvStringRecord* Str;

/* The field order is top, left, bottom, right: width is right - left and height is bottom - top. */
typedef struct Rect16 {
  short top, left, bottom, right;
} Rect16;

/* All of these are null until ZOVAPluginMain resolves them, and every other routine here calls
   them. */
static Str (*buildString)(const char* bytes, int count);
static void (*lockString)(Str s);
static void (*unlockString)(Str s);
static void (*invalidate)(void* control);
static void* (*eventInstance)(void* control, void* event);
static void* (*controlHandle)(void* control);
static void (*controlBounds)(void* control, Rect16* bounds);
static void (*fillRect)(void* g, int x, int y, int w, int h);
static void (*drawLine)(void* g, int x1, int y1, int x2, int y2);
static void (*drawString)(void* g, Str text, int x, int y, int wrap);
static int (*stringWidth)(void* g, Str text);
static int (*textAscent)(void* g);
static int (*textHeight)(void* g);
static void (*setForeColor)(void* g, int unused, int color);

/* Menu command ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is
   chosen. Row i is id i + 1. */
enum { NO_ROW = -1, FIRST_COMMAND = 1 };
enum { FACE = 0xD4D0C8, LIGHT = 0xFFFFFF, SHADE = 0x808080, DARK = 0x404040, PRESSED = 0xB8B4AC, INK = 0x000000 };

/* Lives inside each control, bevelButton.dataOffset bytes in. */
typedef struct Bevel {
  int menuValue; /* MenuValue: the chosen row, or NO_ROW */
  Str caption;   /* Caption */
  /* rowCount never exceeds rowCapacity. The rows array grows 0, 8, 16, 32 and so on, and is kept
     when the rows are cleared. */
  int rowCount, rowCapacity;
  Str* rows; /* a separator is a null row */
  /* pressed is set only while mouseDown's menu is open, and makes draw use the sunken colours.
     idleTicks is counted by idle. */
  int pressed;
  int idleTicks;
} Bevel;

/* Declared here so that bevel() can read dataOffset; the full definition comes further down. */
static ZvControlDefinition bevelButton;
static ZvEventDefinition events[] = {{"Action", 0}};

static Bevel* bevel(void* control) { return (Bevel*)((char*)control + bevelButton.dataOffset); }

static void construct(void* control) { bevel(control)->menuValue = NO_ROW; }

/* Drops each row's reference and empties the list, but keeps the array and its capacity. menuValue
   is left as it was, which is why draw checks it against rowCount. */
static void deleteAllRows(void* control) {
  Bevel* b = bevel(control);
  for (int i = 0; i < b->rowCount; ++i) unlockString(b->rows[i]);
  b->rowCount = 0;
}

/* Clears the rows, then frees the array and the caption, and zeroes both pointers. */
static void destruct(void* control) {
  Bevel* b = bevel(control);
  deleteAllRows(control);
  HeapFree(GetProcessHeap(), 0, b->rows);
  b->rows = 0;
  unlockString(b->caption);
  b->caption = 0;
}

/* When the array is full it doubles, starting at 8. If the heap call fails, the row is not added
   and the old array stays as it was. */
static void addEntry(void* control, Str text) {
  Bevel* b = bevel(control);
  if (b->rowCount == b->rowCapacity) {
    int capacity = b->rowCapacity ? 2 * b->rowCapacity : 8;
    Str* rows = b->rows ? HeapReAlloc(GetProcessHeap(), 0, b->rows, capacity * sizeof(Str))
                        : HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(Str));
    if (!rows) return;
    b->rows = rows;
    b->rowCapacity = capacity;
  }
  /* The list holds its own reference, taken by lockString, apart from the caller's. */
  lockString(text);
  b->rows[b->rowCount++] = text;
}

static void addRow(void* control, Str text) {
  /* A row of no text still counts as a row: it must not read as a separator. */
  if (!text) {
    /* The one-space text is released here after addEntry has locked it, so only the list's
       reference is left. */
    Str empty = buildString(" ", 1);
    addEntry(control, empty);
    unlockString(empty);
    return;
  }
  addEntry(control, text);
}

static void addSeparator(void* control) { addEntry(control, 0); }

/* The row's text (a separator reads as "-"), or nothing outside the rows. */
static Str list(void* control, int row) {
  /* Outside 0..rowCount-1 it returns null. A separator returns a newly built "-". Otherwise the
     row is locked once more, so the caller gets a reference of its own. */
  Bevel* b = bevel(control);
  if (row < 0 || row >= b->rowCount) return 0;
  if (!b->rows[row]) return buildString("-", 1);
  lockString(b->rows[row]);
  return b->rows[row];
}

static void line(void* g, int color, int x1, int y1, int x2, int y2) {
  setForeColor(g, 0, color);
  drawLine(g, x1, y1, x2, y2);
}

/* Draws in the control's own coordinates, with (0,0) at its top-left. Nothing is drawn below 4 × 4
   pixels. The top and left edges take hi and the bottom and right take lo; pressing swaps light
   and shade. */
static void draw(void* control, void* g) {
  Bevel* b = bevel(control);
  Rect16 r;
  controlBounds(control, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w < 4 || h < 4) return;
  setForeColor(g, 0, b->pressed ? PRESSED : FACE);
  fillRect(g, 0, 0, w, h);
  int hi = b->pressed ? SHADE : LIGHT, lo = b->pressed ? LIGHT : DARK;
  line(g, hi, 0, 0, w - 1, 0);
  line(g, hi, 0, 0, 0, h - 1);
  line(g, lo, 0, h - 1, w - 1, h - 1);
  line(g, lo, w - 1, 0, w - 1, h - 1);
  line(g, SHADE, 1, h - 2, w - 2, h - 2);
  line(g, SHADE, w - 2, 1, w - 2, h - 2);
  /* The drop-down arrow: a small triangle at the right. */
  int ax = w - 14, ay = h / 2 - 2;
  /* For w = 100 and h = 20: ax = 86, ay = 8. The rows of the arrow run from x 86..93 at y 8 down
     to x 89..90 at y 11. */
  for (int i = 0; i < 4; ++i) line(g, INK, ax + i, ay + i, ax + 7 - i, ay + i);
  Str text = b->caption;
  /* Shows the chosen row's text when menuValue names a real row that is not a separator; otherwise
     it shows the caption. */
  if (b->menuValue >= 0 && b->menuValue < b->rowCount && b->rows[b->menuValue]) text = b->rows[b->menuValue];
  if (text) {
    setForeColor(g, 0, INK);
    int tw = stringWidth(g, text);
    /* The 18 pixels on the right are kept for the arrow. For w = 100 and tw = 30, x = 26; narrower
       space is clamped to 4. */
    int x = (w - 18 - tw) / 2;
    int y = (h - textHeight(g)) / 2 + textAscent(g);
    drawString(g, text, x < 4 ? 4 : x, y, 0);
  }
}

/* Sets the value and asks for a redraw first. Only then does it look up the Action handler through
   events[0].node, calling it only when one is returned. */
static void chooseRow(void* control, int row) {
  bevel(control)->menuValue = row;
  invalidate(control);
  void* handler = eventInstance(control, events[0].node);
  if (handler) ((void (*)(void*))handler)(control);
}

static int mouseDown(void* control, int x, int y) {
  Bevel* b = bevel(control);
  HWND window = (HWND)controlHandle(control); /* the control's own window */
  b->pressed = 1;
  invalidate(control);
  /* UpdateWindow paints the pressed face now, before TrackPopupMenu takes over the thread. */
  if (window) UpdateWindow(window);
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < b->rowCount; ++i) {
    if (b->rows[i])
      AppendMenuA(menu, MF_STRING | (i == b->menuValue ? MF_CHECKED : 0), FIRST_COMMAND + i,
                  (const char*)b->rows[i]->buffer + 1);
    else
      AppendMenuA(menu, MF_SEPARATOR, 0, 0);
  }
  Rect16 r;
  controlBounds(control, &r);
  /* The menu opens at the control's bottom-left corner, converted from client to screen
     coordinates. */
  POINT at = {0, r.bottom - r.top};
  if (window) ClientToScreen(window, &at);
  /* With no rows or no window, no menu is shown and chosen stays 0. */
  int chosen = b->rowCount && window
                   ? TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window, 0)
                   : 0;
  DestroyMenu(menu);
  b->pressed = 0;
  invalidate(control);
  /* Returns to the raised face before raising Action, so a handler sees the button released. */
  if (chosen >= FIRST_COMMAND) chooseRow(control, chosen - FIRST_COMMAND);
  (void)x, (void)y;
  return 0;
}

static void idle(void* control) { ++bevel(control)->idleTicks; }

static const ZvControlBehaviour behaviour = {construct, destruct, draw, mouseDown, 0, 0, idle, 10, 0, 0};

static ZvMethodDefinition methods[] = {
    {deleteAllRows, 0, "DeleteAllRows"},
    {addSeparator, 0, "AddSeparator"},
    {addRow, 0, "AddRow(text As String)"},
    {list, 0, "List(row As Integer) As String"},
};
static ZvPropertyDefinition properties[] = {
    {0, "MenuValue", "Integer", ZV_PROPERTY_REDRAWS, ZV_AUTOMATIC, ZV_AUTOMATIC, 0, {0}},
    {0, "Caption", "String", ZV_PROPERTY_REDRAWS, ZV_AUTOMATIC, ZV_AUTOMATIC, 4, {0}},
};
/* The counts 2, 4 and 1 match the lengths of properties, methods and events. */
static ZvControlDefinition bevelButton = {0,          "BevelButton", sizeof(Bevel), 0, properties, 2, methods, 4,
                                          &behaviour, 0,             events,        1};

/* Every service is resolved before the control is registered, so the runtime never sees
   BevelButton while these pointers are still null. */
__declspec(dllexport) void ZOVAPluginMain(ZvResolver resolve) {
  buildString = resolve("ZOVABuildString");
  lockString = resolve("ZOVALockString");
  unlockString = resolve("ZOVAUnlockString");
  invalidate = resolve("ZOVAInvalidateControl");
  eventInstance = resolve("GetEventInstance");
  controlHandle = resolve("GetControlHWND");
  controlBounds = resolve("PluginGetControlBounds");
  fillRect = resolve("RuntimeGraphicsFillRect");
  drawLine = resolve("RuntimeGraphicsDrawLine");
  drawString = resolve("RuntimeGraphicsDrawString");
  stringWidth = resolve("RuntimeGraphicsStringWidth");
  textAscent = resolve("RuntimeGraphicsTextAscent");
  textHeight = resolve("RuntimeGraphicsTextHeight");
  setForeColor = resolve("graphicsForeColorSetter");
  ((ZvRegisterPluginVersion)resolve("RegisterPluginVersion"))(ZV_PLUGIN_VERSION);
  ((ZvPluginRegisterControl)resolve("PluginRegisterControl"))(&bevelButton);
}
