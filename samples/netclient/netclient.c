/* netclient: a chat client with a Japanese user interface, built with the
 * sdk the way the development tool builds its applications.
 *
 * The main window (MainWindow.form) has a log area, an input field, a send
 * button, status texts, a picture canvas, a PopupMenu that chooses the
 * server and the plug-in's BevelButton that sends a set phrase; the menu
 * bar (MenuBar.form) connects and disconnects, opens the server set-up
 * dialog (ServerWindow.form), saves, keeps and clears the log, opens a URL
 * and plays a sound.  A Socket talks to the server (port 3230 by default); a Timer
 * keeps the clock and sends a keep-alive.  Every line that reaches the log
 * area is also written to the log file with TextOutputStreamWriteLine.
 *
 * The protocol: lines ending in CR LF, fields separated by a tab, texts in
 * Shift_JIS.  From the server: "WELCOME<tab>name<tab>text", "MSG<tab>from
 * <tab>text", "ANS<tab>from<tab>text", "INFO<tab>text", "PONG".  To the
 * server: "HELLO<tab>nick", "SAY<tab>text", "CMD<tab>command" (what the user
 * types after a "/"), "PING".
 *
 * Command line: [HOST[:PORT] ...] [--log=FILE] [--script=e2e|demo|bench]
 * The first server is used; the others are offered by the server chooser.
 * A script drives the client's own window through the system's messages,
 * the way a user would: the end-to-end test, the demo and the benchmark
 * use it.
 *
 * The source is UTF-8; the build compiles its texts into code page 932. */
#include <zv/zv.h>

/* ---- the system's routines ---------------------------------------------- */

typedef void* Handle;
const char* __stdcall GetCommandLineA_(void) ZV_IMPORT("!Xkernel32.dll!GetCommandLineA");
void* __stdcall GetStdHandle_(unsigned which) ZV_IMPORT("!Xkernel32.dll!GetStdHandle");
int __stdcall WriteFile_(void* file, const void* bytes, unsigned count, unsigned* written, void* overlapped)
    ZV_IMPORT("!Xkernel32.dll!WriteFile");
typedef struct {
  unsigned short year, month, weekday, day, hour, minute, second, milliseconds;
} SystemTime;
void __stdcall GetLocalTime_(SystemTime* t) ZV_IMPORT("!Xkernel32.dll!GetLocalTime");
int __stdcall PostMessageA_(Handle window, unsigned message, unsigned w, long l) ZV_IMPORT("!Xuser32.dll!PostMessageA");
int __stdcall GetKeyboardState_(unsigned char* keys) ZV_IMPORT("!Xuser32.dll!GetKeyboardState");
int __stdcall SetKeyboardState_(unsigned char* keys) ZV_IMPORT("!Xuser32.dll!SetKeyboardState");
int __stdcall EndMenu_(void) ZV_IMPORT("!Xuser32.dll!EndMenu");
typedef struct {
  int left, top, right, bottom;
} Rect;
Handle __stdcall GetMenu_(Handle window) ZV_IMPORT("!Xuser32.dll!GetMenu");
Handle __stdcall GetSubMenu_(Handle menu, int position) ZV_IMPORT("!Xuser32.dll!GetSubMenu");
int __stdcall GetMenuItemRect_(Handle window, Handle menu, unsigned item, Rect* r) ZV_IMPORT("!Xuser32.dll!GetMenuItemRect");
int __stdcall TrackPopupMenu_(Handle menu, unsigned flags, int x, int y, int reserved, Handle window, const void* rect)
    ZV_IMPORT("!Xuser32.dll!TrackPopupMenu");


enum {
  WM_KEYDOWN_ = 0x100,
  WM_CHAR_ = 0x102,
  WM_COMMAND_ = 0x111,
  WM_LBUTTONDOWN_ = 0x201,
  WM_LBUTTONUP_ = 0x202,
  VK_CONTROL_ = 0x11,
  VK_DOWN_ = 0x28,
  MK_LBUTTON_ = 1,
  TPM_RETURNCMD_ = 0x100
};

/* ---- the runtime's services ---------------------------------------------- */

ZvObject* RuntimeCreateWindow(const void* descriptor, ZvObject** slot);
ZvObject* RuntimeControlFetch(ZvObject* w, ZvString* name);
void RuntimeShowModal(ZvObject* w);
void RuntimeCloseWindow(ZvObject* w);
void RuntimeControlRefresh(ZvObject* c);
void RuntimeSetFocus(ZvObject* c);
ZvObject* RuntimeMenuReference(ZvString* name);
void RuntimeEnableMenu(ZvObject* item);
void RuntimeShowURL(ZvString* url);
ZvObject* RuntimeGetFolderItem(ZvString* name);
void RuntimeGraphicsDrawString(ZvObject* g, ZvString* text, int x, int y, int wrap);
void RuntimeGraphicsFillRect(ZvObject* g, int x, int y, int w, int h);
void RuntimeGraphicsDrawRect(ZvObject* g, int x, int y, int w, int h);
void RuntimeGraphicsDrawPicture(ZvObject* g, ZvObject* p, int x, int y, int w, int h, int sx, int sy, int sw, int sh);
int pictureWidthGetter(ZvObject* p, int parameter);
int pictureHeightGetter(ZvObject* p, int parameter);
void staticCaptionSetter(ZvObject* t, int parameter, ZvString* text);
void staticTextColorSetter(ZvObject* t, int parameter, int color);
void RuntimePopupAddRow(ZvObject* p, ZvString* text);
int RuntimePopupCountGetter(ZvObject* p);
ZvString* RuntimePopupGetRow(ZvObject* p, int row);
ZvString* RuntimePopupGetString(ZvObject* p);
void RuntimePopupSelectionSetter(ZvObject* p, int parameter, int row);
Handle windowHWNDGetter(ZvObject* w, int parameter);
Handle controlMacControlHandleGetter(ZvObject* c, int parameter);
void windowTitleSetter(ZvObject* w, int parameter, ZvString* title);

ZvString* editTextGetter(ZvObject* e, int parameter);
void editTextSetter(ZvObject* e, int parameter, ZvString* text);
void editSelStartSetter(ZvObject* e, int parameter, int start);
void editSelTextSetter(ZvObject* e, int parameter, ZvString* text);
void editSelTextColorSetter(ZvObject* e, int parameter, int color);

void SocketConnect(ZvObject* s);
void SocketWrite(ZvObject* s, ZvString* data);
ZvString* SocketReadAll(ZvObject* s);
void socketClose(ZvObject* s);
int socketLastErrorCode(ZvObject* s);

void timerModeSetter(ZvObject* t, int parameter, int mode);
void timerPeriodSetter(ZvObject* t, int parameter, int period);

int StringCountFields(ZvString* s, ZvString* separator);
ZvString* StringNthField(ZvString* s, ZvString* separator, int n);

ZvObject* FolderItemAppendTextFile(ZvObject* f);
ZvObject* FolderItemCreateTextFile(ZvObject* f);
void TextOutputStreamWriteLine(ZvObject* s, ZvString* text);
void TextOutputStreamWrite(ZvObject* s, ZvString* text);
void TextOutputStreamClose(ZvObject* s);
void soundPlay(ZvObject* s);

void AddRow(ZvObject* self, ZvString* text) ZV_IMPORT("!MBevelButton!AddRow(text As String)");
ZvString* List(ZvObject* self, int row) ZV_IMPORT("!MBevelButton!List(row As Integer) As String");
int MenuValueGet(ZvObject* self, int field) ZV_IMPORT("!GBevelButton!MenuValue");
void MenuValueSet(ZvObject* self, int field, int value) ZV_IMPORT("!SBevelButton!MenuValue");

/* ---- field offsets that the image compiles in ----------------------------- */

enum {
  SOCKET_ADDRESS = 7,     /* word: Address (STRING) */
  SOCKET_PORT = 16,       /* half word: Port */
  EDIT_TEXT_FONT = 96,    /* STRING */
  EDIT_LIMIT_TEXT = 108,  /* word */
  EDIT_TEXT_SIZE = 124,   /* half word */
  EDIT_MULTI_LINE = 129,  /* bytes */
  EDIT_READ_ONLY = 130,
  EDIT_STYLED = 132,
  EDIT_SCROLL_BAR = 134,
  MENU_COMMAND = 68,      /* MenuItem: the command identifier */
  CONTROL_NAME = 32,      /* STRING: the control's Name */
  CONTROL_BOUNDS = 54,    /* four shorts: top, left, bottom, right */
  BEVEL_MENU_VALUE = 96   /* the plug-in control's first field */
};

/* The windows, compiled from their forms. */
extern zv_word const MainWindow[];
extern zv_word const ServerWindow[];

#define FIELD(o, type, offset) (*(type*)((char*)(o) + (offset)))

/* ---- texts ------------------------------------------------------------------ */

ZV_LITERAL(nApplication, "Application");
ZV_LITERAL(nWindow, "Window");
ZV_LITERAL(nEditField, "EditField");
ZV_LITERAL(nCanvas, "Canvas");
ZV_LITERAL(nPushButton, "PushButton");
ZV_LITERAL(nStaticText, "StaticText");
ZV_LITERAL(nPopupMenu, "PopupMenu");
ZV_LITERAL(nSocket, "Socket");
ZV_LITERAL(nTimer, "Timer");
ZV_LITERAL(nBevelButton, "BevelButton");
ZV_LITERAL(nMenuItem, "MenuItem");
ZV_LITERAL(nQuitMenuItem, "QuitMenuItem");
ZV_LITERAL(nApp, "NetClientApp");
ZV_LITERAL(nMainWindow, "MainWindow");
ZV_LITERAL(nLogArea, "LogArea");
ZV_LITERAL(nInputField, "InputField");
ZV_LITERAL(nSendButton, "SendButton");
ZV_LITERAL(nLogoCanvas, "LogoCanvas");
ZV_LITERAL(nServerChoice, "ServerChoice");
ZV_LITERAL(nPhraseButton, "PhraseButton");
ZV_LITERAL(nChatSocket, "ChatSocket");
ZV_LITERAL(nClockTimer, "ClockTimer");
ZV_LITERAL(nScriptTimer, "ScriptTimer");
ZV_LITERAL(nServerWindow, "ServerWindow");
ZV_LITERAL(nShotTimer, "ShotTimer");
ZV_LITERAL(nSetupField, "SetupField");
ZV_LITERAL(nDialogButton, "DialogButton");
ZV_LITERAL(kHostField, "HostField");
ZV_LITERAL(kPortField, "PortField");
ZV_LITERAL(kOKButton, "OKButton");

ZV_LITERAL(eOpen, "Open");
ZV_LITERAL(eClose, "Close");
ZV_LITERAL(eAction, "Action");
ZV_LITERAL(ePaint, "Paint");
ZV_LITERAL(eChange, "Change");
ZV_LITERAL(eKeyDown, "KeyDown");
ZV_LITERAL(eConnected, "Connected");
ZV_LITERAL(eDataAvailable, "DataAvailable");
ZV_LITERAL(eError, "Error");
ZV_LITERAL(eEnableMenuItems, "EnableMenuItems");

ZV_LITERAL(mSaveLog, "FileSaveLog");
ZV_LITERAL(mKeepLog, "FileKeepLog");
ZV_LITERAL(mClearLog, "FileClearLog");
ZV_LITERAL(mConnect, "NetConnect");
ZV_LITERAL(mDisconnect, "NetDisconnect");
ZV_LITERAL(mServerSetup, "NetServerSetup");
ZV_LITERAL(mOpenURL, "HelpOpenURL");
ZV_LITERAL(mPlaySound, "HelpPlaySound");
ZV_LITERAL(mQuit, "FileQuit");

ZV_LITERAL(kLogArea, "LogArea");
ZV_LITERAL(kInputField, "InputField");
ZV_LITERAL(kStateText, "StateText");
ZV_LITERAL(kServerText, "ServerText");
ZV_LITERAL(kCountText, "CountText");
ZV_LITERAL(kClockText, "ClockText");
ZV_LITERAL(kKeepText, "KeepText");
ZV_LITERAL(kSendButton, "SendButton");
ZV_LITERAL(kPhraseButton, "PhraseButton");
ZV_LITERAL(kServerChoice, "ServerChoice");

ZV_LITERAL(tab, "\t");
ZV_LITERAL(crlf, "\r\n");
ZV_LITERAL(cr, "\r");
ZV_LITERAL(colon, ":");
ZV_LITERAL(face, "Osaka");
ZV_LITERAL(defaultHost, "127.0.0.1");
ZV_LITERAL(logFileName, "netclient.log");
ZV_LITERAL(savedLogName, "logarea.txt");
ZV_LITERAL(homePage, "http://127.0.0.1:3230/");

ZV_LITERAL(kindWelcome, "WELCOME");
ZV_LITERAL(kindMsg, "MSG");
ZV_LITERAL(kindAns, "ANS");
ZV_LITERAL(kindInfo, "INFO");
ZV_LITERAL(sayPrefix, "SAY\t");
ZV_LITERAL(cmdPrefix, "CMD\t");
ZV_LITERAL(helloLine, "HELLO\tクライアント\r\n");
ZV_LITERAL(pingLine, "PING\r\n");
ZV_LITERAL(me, "自分");
ZV_LITERAL(arrow, "> ");
ZV_LITERAL(statusMark, "*** ");

ZV_LITERAL(tConnecting, "接続しています: ");
ZV_LITERAL(tConnected, "接続しました");
ZV_LITERAL(tDisconnected, "切断しました");
ZV_LITERAL(tLost, "サーバーとの接続が切れました");
ZV_LITERAL(tLostPartial, "サーバーとの接続が切れました（未完のメッセージを破棄: ");
ZV_LITERAL(tBytes, " バイト）");
ZV_LITERAL(tRefused, "接続できません（エラー ");
ZV_LITERAL(tClose, "）");
ZV_LITERAL(tNotConnected, "接続していません");
ZV_LITERAL(tSaved, "ログを保存しました: ");
ZV_LITERAL(tKeepOn, "ログファイルへの記録を始めました");
ZV_LITERAL(tKeepOff, "ログファイルへの記録を止めました");
ZV_LITERAL(tServerChosen, "サーバーを選びました: ");
ZV_LITERAL(tServerSetup, "サーバー設定: ");
ZV_LITERAL(tStateOn, "状態: 接続中");
ZV_LITERAL(tStateOff, "状態: 未接続");
ZV_LITERAL(tStateWait, "状態: 接続待ち");
ZV_LITERAL(tServer, "サーバー: ");
ZV_LITERAL(tCount, "受信: ");
ZV_LITERAL(tCountUnit, " 件");
ZV_LITERAL(tClock, "時刻: ");
ZV_LITERAL(tKeeping, "ログ記録中");
ZV_LITERAL(tTitle, "ネットワーク クライアント: ");
ZV_LITERAL(rowLocal, "127.0.0.1:3230");
ZV_LITERAL(rowLocalAlt, "localhost:3230");
ZV_LITERAL(phrase1, "よろしくお願いします。");
ZV_LITERAL(phrase2, "了解です！");
ZV_LITERAL(phrase3, "少々お待ちください。");
ZV_LITERAL(tWelcome, "ようこそ。サーバーに接続するには「接続」メニューを使ってください。");

/* ---- state ------------------------------------------------------------------ */

static ZvObject* window;     /* MainWindow */
static ZvObject* logArea;    /* LogArea */
static ZvObject* inputField; /* InputField */
static ZvObject* stateText;  /* the status texts */
static ZvObject* serverLine;
static ZvObject* countText;
static ZvObject* clockText;
static ZvObject* keepText;
static ZvObject* sendButton;
static ZvObject* phraseButton;
static ZvObject* serverChoice;
static ZvObject* socket;     /* ChatSocket */
static ZvObject* clockTimer;
static ZvObject* scriptTimer;
static ZvObject* logStream; /* the log file, while it is kept */
static ZvString* pending;   /* received bytes after the last complete line */
static ZvString* host;      /* the server */
static int port = 3230;
/* The other servers named on the command line, rows of the server chooser. */
enum { MAX_OTHERS = 8 };
static ZvString* others[MAX_OTHERS];
static int otherCount;
static int serversGiven;
static const char* logFileArgument;
static int logFileArgumentLength;

enum { OFF, CONNECTING, ON };
static int state;
static int received;      /* message lines since start */
static int logEmpty = 1;  /* no line in the log area yet */
static int lastColor = -1;
static int idleSeconds;   /* seconds since the last line from the server */
static int welcomes;      /* greetings seen */
static int closedByPeer;  /* connections the server ended */
static int floodEnds;     /* INFO lines that end a flood */

/* ---- small helpers ------------------------------------------------------------ */

static unsigned lengthOf(const char* text) {
  unsigned n = 0;
  while (text[n]) ++n;
  return n;
}

static void sayLine(const char* text) {
  unsigned written;
  WriteFile_(GetStdHandle_((unsigned)-12), text, lengthOf(text), &written, 0);
  WriteFile_(GetStdHandle_((unsigned)-12), "\r\n", 2, &written, 0);
}

static ZvString* numberText(int n) {
  char digits[12];
  int at = sizeof digits;
  unsigned u = n < 0 ? -(unsigned)n : (unsigned)n;
  do digits[--at] = (char)('0' + u % 10); while ((u /= 10) != 0);
  if (n < 0) digits[--at] = '-';
  return ZOVABuildString(digits + at, (int)sizeof digits - at);
}

/* a + b, giving back a: the way the compiled code builds a line. */
static ZvString* append(ZvString* a, ZvString* b) {
  ZvString* joined = RuntimeAddString(a, b);
  RuntimeUnlockString(a);
  return joined;
}
static ZvString* appendOwned(ZvString* a, ZvString* b) {
  ZvString* joined = append(a, b);
  RuntimeUnlockString(b);
  return joined;
}
static ZvString* copyOf(ZvString* s) {
  RuntimeLockString(s);
  return s;
}

static int startsWith(ZvString* s, const char* prefix) {
  unsigned n = lengthOf(prefix);
  if (!s || (unsigned)s->length < n) return 0;
  for (unsigned i = 0; i < n; ++i)
    if (s->buffer[1 + i] != (unsigned char)prefix[i]) return 0;
  return 1;
}

/* A port number, 1 to 65535, or 0 when the digits are not one. */
static int portNumber(ZvString* digits) {
  int p = 0;
  for (int i = 0; digits && i < digits->length && p < 65536; ++i)
    p = digits->buffer[1 + i] >= '0' && digits->buffer[1 + i] <= '9' ? p * 10 + digits->buffer[1 + i] - '0' : 65536;
  return p > 0 && p < 65536 ? p : 0;
}

/* The language's comparison, as the compiled "=" calls it. */
static int same(ZvString* a, ZvString* b) { return RuntimeStringCompare(a, b) == 0; }

/* The command line's words, one at a time: the next word after *at. */
static int nextWord(const char** at, const char** word) {
  const char* p = *at;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return 0;
  const char* start = p;
  if (*p == '"') {
    start = ++p;
    while (*p && *p != '"') ++p;
    *word = start;
    int n = (int)(p - start);
    *at = *p ? p + 1 : p;
    return n;
  }
  while (*p && *p != ' ' && *p != '\t') ++p;
  *word = start;
  *at = p;
  return (int)(p - start);
}

static int wordIs(const char* word, int n, const char* prefix) {
  int i = 0;
  for (; prefix[i]; ++i)
    if (i >= n || word[i] != prefix[i]) return 0;
  return 1;
}

/* ---- the log --------------------------------------------------------------- */

enum { INK = 0x000000, MINE = 0x006400, STATUS_INK = 0x1E4E8C };

/* One line at the end of the log area, and in the log file when it is kept. */
static void logLine(ZvString* line, int color) {
  editSelStartSetter(logArea, 0, 0x3FFFFFFF); /* beyond the end: the end */
  if (!logEmpty) editSelTextSetter(logArea, 0, ZV_STR(cr));
  if (color != lastColor) {
    editSelTextColorSetter(logArea, 0, color);
    lastColor = color;
  }
  editSelTextSetter(logArea, 0, line);
  logEmpty = 0;
  if (logStream) TextOutputStreamWriteLine(logStream, line);
}

static void logStatus(ZvString* text) {
  ZvString* line = RuntimeAddString(ZV_STR(statusMark), text);
  logLine(line, STATUS_INK);
  RuntimeUnlockString(line);
}

static void logStatusOwned(ZvString* text) {
  logStatus(text);
  RuntimeUnlockString(text);
}

static void logMessage(ZvString* from, ZvString* text, int color) {
  ZvString* line = RuntimeAddString(from, ZV_STR(arrow));
  line = append(line, text);
  logLine(line, color);
  RuntimeUnlockString(line);
}

static void openLogFile(void) {
  ZvString* name = logFileArgument ? ZOVABuildString(logFileArgument, logFileArgumentLength) : copyOf(ZV_STR(logFileName));
  ZvObject* file = RuntimeGetFolderItem(name);
  RuntimeUnlockString(name);
  if (!file) return;
  logStream = FolderItemAppendTextFile(file);
  RuntimeUnlockObject(file);
}

static void closeLogFile(void) {
  if (!logStream) return;
  TextOutputStreamClose(logStream);
  RuntimeUnlockObject(logStream);
  logStream = 0;
}

/* The log area's text, read back from the window, into a file. */
static void saveLogArea(void) {
  ZvObject* file = RuntimeGetFolderItem(ZV_STR(savedLogName));
  if (!file) return;
  ZvObject* out = FolderItemCreateTextFile(file);
  RuntimeUnlockObject(file);
  if (!out) return;
  ZvString* text = editTextGetter(logArea, 0);
  TextOutputStreamWrite(out, text);
  RuntimeUnlockString(text);
  TextOutputStreamClose(out);
  RuntimeUnlockObject(out);
  logStatusOwned(RuntimeAddString(ZV_STR(tSaved), ZV_STR(savedLogName))); /* after the saved text */
}

/* ---- the status texts ------------------------------------------------------------ */

static ZvString* serverText(void) {
  ZvString* s = RuntimeAddString(host, ZV_STR(colon));
  return appendOwned(s, numberText(port));
}

static void twoDigits(char* at, int n) {
  at[0] = (char)('0' + n / 10 % 10);
  at[1] = (char)('0' + n % 10);
}

static void setCaptionOwned(ZvObject* text, ZvString* caption) {
  staticCaptionSetter(text, 0, caption);
  RuntimeUnlockString(caption);
}

static void refreshClock(void) {
  if (!clockText) return;
  SystemTime t;
  GetLocalTime_(&t);
  char clock[8];
  twoDigits(clock, t.hour);
  clock[2] = ':';
  twoDigits(clock + 3, t.minute);
  clock[5] = ':';
  twoDigits(clock + 6, t.second);
  setCaptionOwned(clockText, appendOwned(copyOf(ZV_STR(tClock)), ZOVABuildString(clock, 8)));
}

static void refreshCount(void) {
  if (countText)
    setCaptionOwned(countText, append(appendOwned(copyOf(ZV_STR(tCount)), numberText(received)), ZV_STR(tCountUnit)));
}

/* State, server, messages received, whether the log file is kept. */
static void refreshStatus(void) {
  if (!stateText) return;
  staticCaptionSetter(stateText, 0,
                      state == ON ? ZV_STR(tStateOn) : state == CONNECTING ? ZV_STR(tStateWait) : ZV_STR(tStateOff));
  staticTextColorSetter(stateText, 0, state == ON ? 0x008000 : state == CONNECTING ? 0xB06000 : 0xA00000);
  setCaptionOwned(serverLine, appendOwned(copyOf(ZV_STR(tServer)), serverText()));
  refreshCount();
  staticCaptionSetter(keepText, 0, logStream ? ZV_STR(tKeeping) : 0);
}

/* ---- the connection ------------------------------------------------------------ */

static void showTitle(void) {
  ZvString* title = appendOwned(copyOf(ZV_STR(tTitle)), serverText());
  windowTitleSetter(window, 0, title);
  RuntimeUnlockString(title);
}

static void connect(void) {
  if (state != OFF) return;
  showTitle();
  ZvString* address = FIELD(socket, ZvString*, SOCKET_ADDRESS * 4);
  RuntimeUnlockString(address);
  FIELD(socket, ZvString*, SOCKET_ADDRESS * 4) = copyOf(host);
  FIELD(socket, short, SOCKET_PORT * 2) = (short)port;
  RuntimeUnlockString(pending);
  pending = 0;
  state = CONNECTING;
  logStatusOwned(appendOwned(copyOf(ZV_STR(tConnecting)), serverText()));
  SocketConnect(socket);
  refreshStatus();
}

static void disconnect(ZvString* why) {
  if (state == OFF) return;
  socketClose(socket);
  state = OFF;
  logStatus(why);
  refreshStatus();
}

static void sendLine(ZvString* prefix, ZvString* text) {
  ZvString* line = RuntimeAddString(prefix, text);
  line = append(line, ZV_STR(crlf));
  SocketWrite(socket, line);
  RuntimeUnlockString(line);
}

/* What the user typed: a chat line, or after "/" a command for the server. */
static void sendInput(void) {
  ZvString* text = editTextGetter(inputField, 0);
  if (!text) return;
  if (state != ON) {
    logStatus(ZV_STR(tNotConnected));
  } else if (text->buffer[1] == '/') {
    ZvString* command = ZOVABuildString((const char*)text->buffer + 2, text->length - 1);
    sendLine(ZV_STR(cmdPrefix), command);
    RuntimeUnlockString(command);
  } else {
    sendLine(ZV_STR(sayPrefix), text);
    logMessage(ZV_STR(me), text, MINE);
  }
  RuntimeUnlockString(text);
  editTextSetter(inputField, 0, 0);
}

/* One complete line from the server, taken apart with NthField. */
static void handleLine(ZvString* line) {
  ZvString* kind = StringNthField(line, ZV_STR(tab), 1);
  if (same(kind, ZV_STR(kindMsg)) || same(kind, ZV_STR(kindAns))) {
    ZvString* from = StringNthField(line, ZV_STR(tab), 2);
    ZvString* text = StringNthField(line, ZV_STR(tab), 3);
    logMessage(from, text, INK);
    ++received;
    RuntimeUnlockString(from);
    RuntimeUnlockString(text);
  } else if (same(kind, ZV_STR(kindWelcome))) {
    ZvString* text = StringNthField(line, ZV_STR(tab), 3);
    logStatus(text);
    RuntimeUnlockString(text);
    ++welcomes;
    SocketWrite(socket, ZV_STR(helloLine));
  } else if (same(kind, ZV_STR(kindInfo))) {
    ZvString* text = StringNthField(line, ZV_STR(tab), 2);
    logStatus(text);
    if (startsWith(text, "END")) ++floodEnds;
    RuntimeUnlockString(text);
  }
  /* PONG and anything unknown: nothing to show. */
  RuntimeUnlockString(kind);
}

static void socketConnected(ZvObject* s) {
  state = ON;
  idleSeconds = 0;
  logStatus(ZV_STR(tConnected));
  refreshStatus();
}

/* Everything that has come, split at CR LF; the last field is what follows
 * the last complete line and waits for the rest. */
static void socketDataAvailable(ZvObject* s) {
  ZvString* piece = SocketReadAll(s);
  pending = appendOwned(pending, piece);
  idleSeconds = 0;
  const int n = StringCountFields(pending, ZV_STR(crlf));
  if (n < 2) return;
  for (int i = 1; i < n; ++i) {
    ZvString* line = StringNthField(pending, ZV_STR(crlf), i);
    if (line) handleLine(line);
    RuntimeUnlockString(line);
  }
  ZvString* rest = StringNthField(pending, ZV_STR(crlf), n);
  RuntimeUnlockString(pending);
  pending = rest;
  refreshCount();
}

static void socketError(ZvObject* s) {
  const int code = socketLastErrorCode(s);
  const int was = state;
  socketClose(s);
  state = OFF;
  if (was == CONNECTING) {
    ZvString* text = appendOwned(copyOf(ZV_STR(tRefused)), numberText(code));
    text = append(text, ZV_STR(tClose));
    logStatus(text);
    RuntimeUnlockString(text);
  } else if (pending) {
    /* The server ended the connection inside a line: what came of it is no
     * message, and is not shown as one. */
    ZvString* text = appendOwned(copyOf(ZV_STR(tLostPartial)), numberText(pending->length));
    text = append(text, ZV_STR(tBytes));
    logStatus(text);
    RuntimeUnlockString(text);
    ++closedByPeer;
  } else {
    logStatus(ZV_STR(tLost));
    ++closedByPeer;
  }
  RuntimeUnlockString(pending);
  pending = 0;
  refreshStatus();
}

/* ---- the window's parts ------------------------------------------------------- */

/* The log area: multi-line, read-only, styled, with a scroll bar, set
 * before construction makes its pane. */
static void logAreaConstruct(ZvObject* e, void* cls) {
  FIELD(e, unsigned char, EDIT_MULTI_LINE) = 1;
  FIELD(e, unsigned char, EDIT_READ_ONLY) = 1;
  FIELD(e, unsigned char, EDIT_STYLED) = 1;
  FIELD(e, unsigned char, EDIT_SCROLL_BAR) = 1;
  FIELD(e, int, EDIT_LIMIT_TEXT) = 0x7FFFFFFF;
  FIELD(e, short, EDIT_TEXT_SIZE) = 13;
  FIELD(e, ZvString*, EDIT_TEXT_FONT) = copyOf(ZV_STR(face));
}

static void inputFieldConstruct(ZvObject* e, void* cls) {
  FIELD(e, short, EDIT_TEXT_SIZE) = 14;
  FIELD(e, ZvString*, EDIT_TEXT_FONT) = copyOf(ZV_STR(face));
}

/* Return sends; every other key goes into the field. */
static int inputKeyDown(ZvObject* e, ZvString* key) {
  if (key && key->length == 1 && (key->buffer[1] == '\r' || key->buffer[1] == 3)) {
    sendInput();
    return 1;
  }
  return 0;
}

/* The send button, and the plug-in's button: its rows are set phrases,
 * and the chosen one is sent as if typed.  The button shows its caption
 * again once the phrase is sent. */
static void sendAction(ZvObject* b) { sendInput(); }

static void phrasesOpen(ZvObject* b) {
  AddRow(b, ZV_STR(phrase1));
  AddRow(b, ZV_STR(phrase2));
  AddRow(b, ZV_STR(phrase3));
}

static void phrasesAction(ZvObject* b) {
  ZvString* text = List(b, MenuValueGet(b, BEVEL_MENU_VALUE));
  MenuValueSet(b, BEVEL_MENU_VALUE, -1);
  if (!text) return;
  editTextSetter(inputField, 0, text);
  RuntimeUnlockString(text);
  sendInput();
}

/* The picture canvas: the image's picture item, the size of the canvas. */
static ZvObject* logo;
static void logoPaint(ZvObject* c, ZvObject* g) {
  const short* b = &FIELD(c, short, CONTROL_BOUNDS);
  const int w = b[3] - b[1], h = b[2] - b[0];
  RuntimeGraphicsDrawPicture(g, logo, 0, 0, w, h, 0, 0, pictureWidthGetter(logo, 0), pictureHeightGetter(logo, 0));
}

/* The server chooser: a row "host:port" per known server, the one in use
 * selected.  Choosing another while connected moves the connection there. */
static int fillingServers; /* rows the program selects are no choice */

static int serverRow(ZvString* text) {
  const int n = RuntimePopupCountGetter(serverChoice);
  for (int row = 0; row < n; ++row) {
    ZvString* s = RuntimePopupGetRow(serverChoice, row);
    const int found = same(s, text);
    RuntimeUnlockString(s);
    if (found) return row;
  }
  return -1;
}

static void addServerRow(ZvString* text) {
  if (serverRow(text) < 0) RuntimePopupAddRow(serverChoice, text);
}

static void showServer(void) {
  if (!serverChoice) return;
  ZvString* text = serverText();
  addServerRow(text);
  fillingServers = 1;
  RuntimePopupSelectionSetter(serverChoice, 0, serverRow(text));
  fillingServers = 0;
  RuntimeUnlockString(text);
}

static void serverChoiceChange(ZvObject* p) {
  if (fillingServers) return;
  ZvString* chosen = RuntimePopupGetString(p);
  if (!chosen) return;
  ZvString* digits = StringNthField(chosen, ZV_STR(colon), 2);
  const int p2 = portNumber(digits);
  RuntimeUnlockString(digits);
  if (p2) {
    RuntimeUnlockString(host);
    host = StringNthField(chosen, ZV_STR(colon), 1);
    port = p2;
    logStatusOwned(appendOwned(copyOf(ZV_STR(tServerChosen)), serverText()));
    if (state != OFF) {
      disconnect(ZV_STR(tDisconnected));
      connect();
    }
    refreshStatus();
  }
  RuntimeUnlockString(chosen);
}

static void mainWindowClose(ZvObject* w) {
  window = logArea = inputField = sendButton = phraseButton = serverChoice = 0;
  stateText = serverLine = countText = clockText = keepText = 0;
}

/* ---- timers ------------------------------------------------------------------- */

enum { KEEP_ALIVE_SECONDS = 30 };

/* Once a second: the clock, and a keep-alive when the line has been quiet. */
static void clockAction(ZvObject* t) {
  if (state == ON && ++idleSeconds >= KEEP_ALIVE_SECONDS) {
    idleSeconds = 0;
    SocketWrite(socket, ZV_STR(pingLine));
  }
  refreshClock();
}

/* ---- menus ---------------------------------------------------------------------- */

static void enable(ZvString* name) {
  ZvObject* item = RuntimeMenuReference(name);
  if (item) RuntimeEnableMenu(item);
  RuntimeUnlockObject(item);
}

static void appEnableMenuItems(ZvObject* app) {
  enable(state == OFF ? ZV_STR(mConnect) : ZV_STR(mDisconnect));
  enable(ZV_STR(mSaveLog));
  enable(ZV_STR(mKeepLog));
  enable(ZV_STR(mClearLog));
  enable(ZV_STR(mServerSetup));
  enable(ZV_STR(mOpenURL));
  enable(ZV_STR(mPlaySound));
}

static int menuConnect(ZvObject* app) {
  connect();
  return 1;
}
static int menuDisconnect(ZvObject* app) {
  disconnect(ZV_STR(tDisconnected));
  return 1;
}
static int menuSaveLog(ZvObject* app) {
  saveLogArea();
  return 1;
}
static int menuKeepLog(ZvObject* app) {
  if (logStream) {
    logStatus(ZV_STR(tKeepOff));
    closeLogFile();
  } else {
    openLogFile();
    logStatus(ZV_STR(tKeepOn));
  }
  refreshStatus();
  return 1;
}
static int menuClearLog(ZvObject* app) {
  editTextSetter(logArea, 0, 0);
  logEmpty = 1;
  lastColor = -1;
  return 1;
}
/* The server set-up dialog, modal: it ends when OK or Cancel closes it. */
static ZvObject* setupWindow;
static int menuServerSetup(ZvObject* app) {
  if (setupWindow) return 1;
  ZvObject* slot = 0;
  ZvObject* w = RuntimeCreateWindow(ServerWindow, &slot);
  if (!w) return 1;
  setupWindow = w;
  ZvObject* hostField = RuntimeControlFetch(w, ZV_STR(kHostField));
  ZvObject* portField = RuntimeControlFetch(w, ZV_STR(kPortField));
  editTextSetter(hostField, 0, host);
  ZvString* digits = numberText(port);
  editTextSetter(portField, 0, digits);
  RuntimeUnlockString(digits);
  RuntimeShowModal(w);
  setupWindow = 0;
  RuntimeUnlockObject(w);
  return 1;
}

static int isOK(ZvObject* button) { return same(FIELD(button, ZvString*, CONTROL_NAME), ZV_STR(kOKButton)); }

/* OK takes the host and the port (a port outside 1 to 65535 keeps the old
 * one); both buttons close the dialog. */
static void dialogButtonAction(ZvObject* c) {
  ZvObject* w = setupWindow;
  if (!w) return;
  if (isOK(c)) {
    ZvObject* hostField = RuntimeControlFetch(w, ZV_STR(kHostField));
    ZvObject* portField = RuntimeControlFetch(w, ZV_STR(kPortField));
    ZvString* newHost = editTextGetter(hostField, 0);
    ZvString* digits = editTextGetter(portField, 0);
    const int p = portNumber(digits);
    RuntimeUnlockString(digits);
    if (newHost) {
      RuntimeUnlockString(host);
      host = newHost;
    }
    if (p) port = p;
    logStatusOwned(appendOwned(copyOf(ZV_STR(tServerSetup)), serverText()));
    refreshStatus();
    showServer();
  }
  RuntimeCloseWindow(w);
}

static int menuOpenURL(ZvObject* app) {
  RuntimeShowURL(ZV_STR(homePage));
  return 1;
}
static ZvObject* chime; /* the sound item */
static int menuPlaySound(ZvObject* app) {
  if (chime) soundPlay(chime);
  return 1;
}

/* ---- the script ------------------------------------------------------------------ */

enum { SCRIPT_NONE, SCRIPT_E2E, SCRIPT_DEMO, SCRIPT_BENCH };
static int script;
static int step;
static int waitFor;     /* a counter the current step waits on */
static int floodCount = 1000;

ZV_LITERAL(sHello, "こんにちは、サーバーさん。日本語のメッセージです。");
ZV_LITERAL(sSecond, "表示・予定・ソフト：どれも読めますか？");
ZV_LITERAL(sFloodCommand, "/flood ");
ZV_LITERAL(sCut, "/cut");
ZV_LITERAL(sDone, "/done");
ZV_LITERAL(sMoved, "別のサーバーに移りました。");

static unsigned menuCommand(ZvString* name) {
  ZvObject* item = RuntimeMenuReference(name);
  unsigned id = item ? (unsigned)FIELD(item, int, MENU_COMMAND) : 0;
  RuntimeUnlockObject(item);
  return id;
}

static void chooseMenu(ZvString* name) {
  PostMessageA_(windowHWNDGetter(window, 0), WM_COMMAND_, menuCommand(name), 0);
}

static void type(ZvString* text) { editTextSetter(inputField, 0, text); }

/* A click in the middle of a control's own window, as the mouse makes it. */
static long middle(ZvObject* control) {
  const short* b = &FIELD(control, short, CONTROL_BOUNDS);
  return ((long)((b[2] - b[0]) / 2) << 16) | (unsigned short)((b[3] - b[1]) / 2);
}
static void click(ZvObject* control) {
  Handle h = controlMacControlHandleGetter(control, 0);
  PostMessageA_(h, WM_LBUTTONDOWN_, MK_LBUTTON_, middle(control));
  PostMessageA_(h, WM_LBUTTONUP_, 0, middle(control));
}
/* The button down only: a control that opens a menu on the press. */
static void press(ZvObject* control) {
  PostMessageA_(controlMacControlHandleGetter(control, 0), WM_LBUTTONDOWN_, MK_LBUTTON_, middle(control));
}

static void pressControlKey(unsigned key) {
  unsigned char keys[256];
  GetKeyboardState_(keys);
  keys[VK_CONTROL_] = 0x80;
  SetKeyboardState_(keys);
  PostMessageA_(windowHWNDGetter(window, 0), WM_KEYDOWN_, key, 0);
}

/* The screen as a 24-bit BMP file: the demo's screenshots, taken from
 * inside so that an open menu shows as the user sees it. */
typedef struct {
  unsigned size;
  int width, height;
  unsigned short planes, bits;
  unsigned compression, imageSize;
  int xPerMeter, yPerMeter;
  unsigned used, important;
} BitmapInfoHeader;
Handle __stdcall GetDC_(Handle window) ZV_IMPORT("!Xuser32.dll!GetDC");
int __stdcall ReleaseDC_(Handle window, Handle dc) ZV_IMPORT("!Xuser32.dll!ReleaseDC");
int __stdcall GetSystemMetrics_(int which) ZV_IMPORT("!Xuser32.dll!GetSystemMetrics");
Handle __stdcall CreateCompatibleDC_(Handle dc) ZV_IMPORT("!Xgdi32.dll!CreateCompatibleDC");
Handle __stdcall CreateCompatibleBitmap_(Handle dc, int w, int h) ZV_IMPORT("!Xgdi32.dll!CreateCompatibleBitmap");
Handle __stdcall SelectObject_(Handle dc, Handle object) ZV_IMPORT("!Xgdi32.dll!SelectObject");
int __stdcall BitBlt_(Handle to, int x, int y, int w, int h, Handle from, int x1, int y1, unsigned rop)
    ZV_IMPORT("!Xgdi32.dll!BitBlt");
int __stdcall GetDIBits_(Handle dc, Handle bitmap, unsigned first, unsigned lines, void* bits, void* info, unsigned usage)
    ZV_IMPORT("!Xgdi32.dll!GetDIBits");
int __stdcall DeleteDC_(Handle dc) ZV_IMPORT("!Xgdi32.dll!DeleteDC");
int __stdcall DeleteObject_(Handle object) ZV_IMPORT("!Xgdi32.dll!DeleteObject");
Handle __stdcall GetProcessHeap_(void) ZV_IMPORT("!Xkernel32.dll!GetProcessHeap");
void* __stdcall HeapAlloc_(Handle heap, unsigned flags, unsigned size) ZV_IMPORT("!Xkernel32.dll!HeapAlloc");
int __stdcall HeapFree_(Handle heap, unsigned flags, void* block) ZV_IMPORT("!Xkernel32.dll!HeapFree");
Handle __stdcall CreateFileA_(const char* name, unsigned access, unsigned share, void* security, unsigned how,
                              unsigned attributes, Handle model) ZV_IMPORT("!Xkernel32.dll!CreateFileA");
int __stdcall CloseHandle_(Handle h) ZV_IMPORT("!Xkernel32.dll!CloseHandle");

static void saveScreen(const char* name) {
  const int w = GetSystemMetrics_(0), h = GetSystemMetrics_(1);
  const unsigned row = ((unsigned)w * 3 + 3) & ~3u, size = row * (unsigned)h;
  unsigned char* bits = HeapAlloc_(GetProcessHeap_(), 0, size);
  if (!bits) return;
  Handle screen = GetDC_(0);
  Handle dc = CreateCompatibleDC_(screen);
  Handle bitmap = CreateCompatibleBitmap_(screen, w, h);
  Handle old = SelectObject_(dc, bitmap);
  BitBlt_(dc, 0, 0, w, h, screen, 0, 0, 0x00CC0020 /* SRCCOPY */);
  SelectObject_(dc, old);
  BitmapInfoHeader info = {sizeof info, w, h, 1, 24, 0, size, 0, 0, 0, 0};
  GetDIBits_(dc, bitmap, 0, (unsigned)h, bits, &info, 0);
  DeleteObject_(bitmap);
  DeleteDC_(dc);
  ReleaseDC_(0, screen);
  unsigned char header[14] = {'B', 'M'};
  const unsigned total = sizeof header + sizeof info + size, offset = sizeof header + sizeof info;
  for (int i = 0; i < 4; ++i) {
    header[2 + i] = (unsigned char)(total >> (8 * i));
    header[10 + i] = (unsigned char)(offset >> (8 * i));
  }
  char path[48];
  int n = 0;
  for (; name[n] && n < 40; ++n) path[n] = name[n];
  const char* bmp = ".bmp";
  for (int i = 0; i < 5; ++i) path[n + i] = bmp[i];
  Handle file = CreateFileA_(path, 0x40000000 /* GENERIC_WRITE */, 0, 0, 2 /* CREATE_ALWAYS */, 0x80, 0);
  if (file != (Handle)-1) {
    unsigned written;
    WriteFile_(file, header, sizeof header, &written, 0);
    WriteFile_(file, &info, sizeof info, &written, 0);
    WriteFile_(file, bits, size, &written, 0);
    CloseHandle_(file);
    char line[64] = "SHOT ";
    for (int i = 0; i <= n + 4; ++i) line[5 + i] = path[i];
    sayLine(line);
  }
  HeapFree_(GetProcessHeap_(), 0, bits);
}

static void floodCommand(void) {
  ZvString* command = appendOwned(copyOf(ZV_STR(sFloodCommand)), numberText(floodCount));
  type(command);
  RuntimeUnlockString(command);
}

enum { SETTLE_TICKS = 15 };
static int delay;

/* The keys that choose the first row of an open menu: its loop takes
 * them from the queue. */
static void chooseFirstRow(void) {
  PostMessageA_(windowHWNDGetter(window, 0), WM_KEYDOWN_, VK_DOWN_, 0);
  PostMessageA_(windowHWNDGetter(window, 0), WM_CHAR_, '\r', 0);
}

/* A menu stays open until the shot timer has taken its picture (a timer
 * of its own, since this one is busy in the menu's loop); then the menu
 * ends, or its first row is chosen. */
static ZvObject* shotTimer;
static const char* shotName;
static int shotChooses;
static void shotAction(ZvObject* t) {
  saveScreen(shotName);
  if (shotChooses) chooseFirstRow();
  else EndMenu_();
}
static void shootMenu(const char* name, int chooses) {
  shotName = name;
  shotChooses = chooses;
  timerPeriodSetter(shotTimer, 0, 400);
  timerModeSetter(shotTimer, 0, 1);
}
static void openFileMenu(void) {
  Handle h = windowHWNDGetter(window, 0);
  Rect r;
  if (!GetMenuItemRect_(h, GetMenu_(h), 0, &r)) return;
  shootMenu("5-menu", 0);
  TrackPopupMenu_(GetSubMenu_(GetMenu_(h), 0), TPM_RETURNCMD_, r.left, r.bottom, 0, h, 0);
}

/* One step a tick, each waiting for what the one before caused.  The demo
 * lets the screen settle before each screenshot. */
static void scriptAction(ZvObject* t) {
  const int demo = script == SCRIPT_DEMO;
  if (delay > 0) {
    --delay;
    return;
  }
  switch (step) {
    case 0:
      chooseMenu(ZV_STR(mConnect));
      waitFor = welcomes + 1;
      step = 1;
      break;
    case 1: /* greeted: say hello, with the send button */
      if (welcomes < waitFor) return;
      type(ZV_STR(sHello));
      click(sendButton);
      waitFor = received + 1;
      step = 2;
      break;
    case 2: /* the answer came: a second line, with Return */
      if (received < waitFor) return;
      type(ZV_STR(sSecond));
      sendInput();
      waitFor = received + 1;
      step = 3;
      break;
    case 3: /* a set phrase from the plug-in's button: the press opens its
             * menu, whose loop takes the keys that choose the first row; the
             * demo takes a picture of the open menu first */
      if (received < waitFor) return;
      if (demo) shootMenu("1-phrases", 1);
      press(phraseButton);
      if (!demo) chooseFirstRow();
      waitFor = received + 1;
      step = 4;
      break;
    case 4: /* the messages, in many segments */
      if (received < waitFor) return;
      floodCommand();
      sendInput();
      waitFor = floodEnds + 1;
      step = 5;
      break;
    case 5:
      if (floodEnds < waitFor) return;
      if (script == SCRIPT_BENCH) {
        type(ZV_STR(sDone));
        sendInput();
        step = 100; /* stays connected, idle, until the server ends it */
        return;
      }
      step = 6;
      delay = demo ? SETTLE_TICKS : 0;
      break;
    case 6: /* disconnect and connect again */
      if (demo) saveScreen("2-connected");
      chooseMenu(ZV_STR(mDisconnect));
      step = 7;
      break;
    case 7:
      if (state != OFF) return;
      step = 8;
      delay = demo ? SETTLE_TICKS : 0;
      break;
    case 8:
      if (demo) saveScreen("3-disconnected");
      chooseMenu(ZV_STR(mConnect));
      waitFor = welcomes + 1;
      step = 9;
      break;
    case 9: /* the server ends the connection in the middle of a line */
      if (welcomes < waitFor) return;
      waitFor = closedByPeer + 1;
      type(ZV_STR(sCut));
      sendInput();
      step = 10;
      break;
    case 10: /* save the log, then the server set-up dialog */
      if (closedByPeer < waitFor) return;
      chooseMenu(ZV_STR(mSaveLog));
      chooseMenu(ZV_STR(mServerSetup));
      step = 11;
      break;
    case 11: /* from here on inside the dialog's modal loop */
      if (!setupWindow) return;
      step = 12;
      delay = demo ? SETTLE_TICKS : 0;
      break;
    case 12: {
      if (demo) saveScreen("4-setup");
      click(RuntimeControlFetch(setupWindow, ZV_STR(kOKButton)));
      step = 13;
      break;
    }
    case 13:
      if (setupWindow) return;
      if (demo) openFileMenu();
      step = 14;
      delay = demo ? SETTLE_TICKS : 0;
      break;
    case 14: /* the test, given a second server: connect, and move there */
      step = 15;
      delay = demo ? SETTLE_TICKS : 0;
      if (demo || !otherCount) break;
      chooseMenu(ZV_STR(mConnect));
      waitFor = welcomes + 1;
      step = 20;
      break;
    case 20: /* connected: the next row of the server chooser, by its key */
      if (welcomes < waitFor) return;
      PostMessageA_(controlMacControlHandleGetter(serverChoice, 0), WM_KEYDOWN_, VK_DOWN_, 0);
      waitFor = welcomes + 1;
      step = 21;
      break;
    case 21: /* greeted by the second server: a line for it */
      if (welcomes < waitFor) return;
      type(ZV_STR(sMoved));
      sendInput();
      waitFor = received + 1;
      step = 22;
      break;
    case 22:
      if (received < waitFor) return;
      step = 15;
      break;
    case 15:
      /* The demo's display keeps its own keyboard state: it quits from the
       * menu; the test presses Ctrl+Q. */
      if (demo) {
        saveScreen("6-end");
        chooseMenu(ZV_STR(mQuit));
      } else {
        pressControlKey('Q');
      }
      step = 16;
      break;
    case 100:
      if (state == OFF) {
        pressControlKey('Q');
        step = 101;
      }
      break;
    default:
      break;
  }
}

/* ---- classes and items ------------------------------------------------------------ */

static zv_word const applicationRef[] = {ZV_CLASS_REF(ZV_STR(nApplication))};
static zv_word const windowRef[] = {ZV_CLASS_REF(ZV_STR(nWindow))};
static zv_word const editFieldRef[] = {ZV_CLASS_REF(ZV_STR(nEditField))};
static zv_word const canvasRef[] = {ZV_CLASS_REF(ZV_STR(nCanvas))};
static zv_word const socketRef[] = {ZV_CLASS_REF(ZV_STR(nSocket))};
static zv_word const timerRef[] = {ZV_CLASS_REF(ZV_STR(nTimer))};
static zv_word const bevelRef[] = {ZV_CLASS_REF(ZV_STR(nBevelButton))};
static zv_word const menuItemRef[] = {ZV_CLASS_REF(ZV_STR(nMenuItem))};
static zv_word const quitMenuItemRef[] = {ZV_CLASS_REF(ZV_STR(nQuitMenuItem))};
static zv_word const pushButtonRef[] = {ZV_CLASS_REF(ZV_STR(nPushButton))};
static zv_word const staticTextRef[] = {ZV_CLASS_REF(ZV_STR(nStaticText))};
static zv_word const popupMenuRef[] = {ZV_CLASS_REF(ZV_STR(nPopupMenu))};

enum {
  C_APPLICATION, C_WINDOW, C_EDITFIELD, C_CANVAS, C_SOCKET, C_TIMER, C_BEVEL, C_MENUITEM, C_QUITMENUITEM,
  C_PUSHBUTTON, C_STATICTEXT, C_POPUPMENU, C_APP, C_MAINWINDOW, C_LOGAREA, C_INPUTFIELD, C_SEND, C_LOGO,
  C_SERVERCHOICE, C_PHRASES, C_CHATSOCKET, C_CLOCK, C_SCRIPT, C_SERVERWINDOW, C_SETUPFIELD, C_DIALOGBUTTON,
  C_SHOT, C_COUNT
};

static zv_word const appClass[] = {
    ZV_CLASS(28, ZV_STR(nApp), C_APPLICATION), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eEnableMenuItems), appEnableMenuItems, 0),
    ZV_MENU_HANDLERS(8), ZV_MENU_HANDLER(ZV_STR(mConnect), menuConnect),
    ZV_MENU_HANDLER(ZV_STR(mDisconnect), menuDisconnect), ZV_MENU_HANDLER(ZV_STR(mSaveLog), menuSaveLog),
    ZV_MENU_HANDLER(ZV_STR(mKeepLog), menuKeepLog), ZV_MENU_HANDLER(ZV_STR(mClearLog), menuClearLog),
    ZV_MENU_HANDLER(ZV_STR(mServerSetup), menuServerSetup), ZV_MENU_HANDLER(ZV_STR(mOpenURL), menuOpenURL),
    ZV_MENU_HANDLER(ZV_STR(mPlaySound), menuPlaySound), ZV_VTABLE(0)};
static zv_word const mainWindowClass[] = {
    ZV_CLASS(120, ZV_STR(nMainWindow), C_WINDOW), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eClose), mainWindowClose, 0), ZV_MENU_HANDLERS(0),
    ZV_VTABLE(0)};
static zv_word const logAreaClass[] = {
    ZV_CLASS(140, ZV_STR(nLogArea), C_EDITFIELD), ZV_CONSTRUCTOR(logAreaConstruct, 0), ZV_IS_INTERFACE(0),
    ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const inputFieldClass[] = {
    ZV_CLASS(140, ZV_STR(nInputField), C_EDITFIELD), ZV_CONSTRUCTOR(inputFieldConstruct, 0), ZV_IS_INTERFACE(0),
    ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eKeyDown), inputKeyDown, 0),
    ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const sendClass[] = {
    ZV_CLASS(120, ZV_STR(nSendButton), C_PUSHBUTTON), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eAction), sendAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const logoClass[] = {
    ZV_CLASS(104, ZV_STR(nLogoCanvas), C_CANVAS), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(ePaint), logoPaint, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const serverChoiceClass[] = {
    ZV_CLASS(124, ZV_STR(nServerChoice), C_POPUPMENU), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eChange), serverChoiceChange, 0), ZV_MENU_HANDLERS(0),
    ZV_VTABLE(0)};
static zv_word const phrasesClass[] = {
    ZV_CLASS(124, ZV_STR(nPhraseButton), C_BEVEL), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(2), ZV_HANDLER(ZV_STR(eOpen), phrasesOpen, 0),
    ZV_HANDLER(ZV_STR(eAction), phrasesAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const chatSocketClass[] = {
    ZV_CLASS(36, ZV_STR(nChatSocket), C_SOCKET), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(3), ZV_HANDLER(ZV_STR(eConnected), socketConnected, 0),
    ZV_HANDLER(ZV_STR(eDataAvailable), socketDataAvailable, 0), ZV_HANDLER(ZV_STR(eError), socketError, 0),
    ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const serverWindowClass[] = {
    ZV_CLASS(120, ZV_STR(nServerWindow), C_WINDOW), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const setupFieldClass[] = {
    ZV_CLASS(140, ZV_STR(nSetupField), C_EDITFIELD), ZV_CONSTRUCTOR(inputFieldConstruct, 0), ZV_IS_INTERFACE(0),
    ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const dialogButtonClass[] = {
    ZV_CLASS(120, ZV_STR(nDialogButton), C_PUSHBUTTON), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eAction), dialogButtonAction, 0), ZV_MENU_HANDLERS(0),
    ZV_VTABLE(0)};
static zv_word const shotClass[] = {
    ZV_CLASS(52, ZV_STR(nShotTimer), C_TIMER), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eAction), shotAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const clockClass[] = {
    ZV_CLASS(52, ZV_STR(nClockTimer), C_TIMER), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eAction), clockAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};
static zv_word const scriptClass[] = {
    ZV_CLASS(52, ZV_STR(nScriptTimer), C_TIMER), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0), ZV_INTERFACES(0),
    ZV_METHODS(0), ZV_HANDLERS(1), ZV_HANDLER(ZV_STR(eAction), scriptAction, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};

/* The settings: no file types, no messages, not MDI, language code 13
 * (Japanese fonts), the title. */
#define TITLE "netclient"
static const ZV_SETTINGS_ITEM(13 + sizeof TITLE - 1) settings = {
    ZV_W(ZV_ITEM_SETTINGS), ZV_W(0), ZV_W(13 + sizeof TITLE - 1),
    {0, ZV_BE32(0), ZV_BE32(13), ZV_COUNT1(0), ZV_COUNT1(0), 0, ZV_COUNT1(sizeof TITLE - 1), 'n', 'e', 't', 'c', 'l',
     'i', 'e', 'n', 't'}};

extern const unsigned char MenuBar[];
/* Made by the build: the sound (a length word and a RIFF wave file) and
 * the picture (a word and a PNG file). */
extern const unsigned char ChimeSound[];
extern const unsigned char LogoPicture[];
enum { ITEM_SETTINGS = 1, ITEM_MENU_BAR = 2, ITEM_SOUND = 3, ITEM_LOGO = 4 };

zv_word const ZvClassList[] = {
    ZV_W(C_COUNT), ZV_W(applicationRef), ZV_W(windowRef), ZV_W(editFieldRef), ZV_W(canvasRef), ZV_W(socketRef),
    ZV_W(timerRef), ZV_W(bevelRef), ZV_W(menuItemRef), ZV_W(quitMenuItemRef), ZV_W(pushButtonRef),
    ZV_W(staticTextRef), ZV_W(popupMenuRef), ZV_W(appClass), ZV_W(mainWindowClass), ZV_W(logAreaClass),
    ZV_W(inputFieldClass), ZV_W(sendClass), ZV_W(logoClass), ZV_W(serverChoiceClass), ZV_W(phrasesClass),
    ZV_W(chatSocketClass), ZV_W(clockClass), ZV_W(scriptClass),
    ZV_W(serverWindowClass), ZV_W(setupFieldClass), ZV_W(dialogButtonClass), ZV_W(shotClass),
    ZV_W(4), ZV_W(&settings), ZV_W(MenuBar), ZV_W(ChimeSound), ZV_W(LogoPicture)};

/* ---- start ------------------------------------------------------------------------- */

static void readCommandLine(void) {
  const char* at = GetCommandLineA_();
  const char* word;
  int n = nextWord(&at, &word); /* the program */
  while ((n = nextWord(&at, &word)) > 0) {
    if (wordIs(word, n, "--script=e2e")) script = SCRIPT_E2E;
    else if (wordIs(word, n, "--script=demo")) script = SCRIPT_DEMO;
    else if (wordIs(word, n, "--script=bench")) script = SCRIPT_BENCH;
    else if (wordIs(word, n, "--flood=")) {
      floodCount = 0;
      for (int i = 8; i < n && word[i] >= '0' && word[i] <= '9'; ++i) floodCount = floodCount * 10 + word[i] - '0';
    } else if (wordIs(word, n, "--log=")) {
      logFileArgument = word + 6;
      logFileArgumentLength = n - 6;
    } else if (word[0] != '-') {
      int colon = -1;
      for (int i = 0; i < n; ++i)
        if (word[i] == ':') colon = i;
      ZvString* name = ZOVABuildString(word, colon >= 0 ? colon : n);
      ZvString* digits = colon >= 0 ? ZOVABuildString(word + colon + 1, n - colon - 1) : 0;
      const int p = colon >= 0 ? portNumber(digits) : 3230;
      RuntimeUnlockString(digits);
      if (!p) {
        RuntimeUnlockString(name);
      } else if (!serversGiven++) {
        RuntimeUnlockString(host);
        host = name;
        port = p;
      } else if (otherCount < MAX_OTHERS) {
        others[otherCount++] = appendOwned(append(name, ZV_STR(colon)), numberText(p));
      } else {
        RuntimeUnlockString(name);
      }
    }
  }
}

void ZvMain(void) {
  Win32InstallPlugins(ZvPlugins);
  RuntimeInit(ZvClassList);
  host = copyOf(ZV_STR(defaultHost));
  readCommandLine();
  chime = RuntimeProjectObject(ITEM_SOUND);
  logo = RuntimeProjectObject(ITEM_LOGO);
  socket = RuntimeNewObject(C_CHATSOCKET);
  openLogFile();
  ZvObject* slot = 0;
  window = RuntimeCreateWindow(MainWindow, &slot);
  if (!window) {
    sayLine("netclient: the main window could not be made");
    return;
  }
  logArea = RuntimeControlFetch(window, ZV_STR(kLogArea));
  inputField = RuntimeControlFetch(window, ZV_STR(kInputField));
  sendButton = RuntimeControlFetch(window, ZV_STR(kSendButton));
  phraseButton = RuntimeControlFetch(window, ZV_STR(kPhraseButton));
  stateText = RuntimeControlFetch(window, ZV_STR(kStateText));
  serverLine = RuntimeControlFetch(window, ZV_STR(kServerText));
  countText = RuntimeControlFetch(window, ZV_STR(kCountText));
  clockText = RuntimeControlFetch(window, ZV_STR(kClockText));
  keepText = RuntimeControlFetch(window, ZV_STR(kKeepText));
  serverChoice = RuntimeControlFetch(window, ZV_STR(kServerChoice));
  showServer();
  for (int i = 0; i < otherCount; ++i) addServerRow(others[i]);
  addServerRow(ZV_STR(rowLocal));
  addServerRow(ZV_STR(rowLocalAlt));
  refreshStatus();
  refreshClock();
  RuntimeSetFocus(inputField);
  showTitle();
  logStatus(ZV_STR(tWelcome));
  clockTimer = RuntimeNewObject(C_CLOCK);
  timerPeriodSetter(clockTimer, 0, 1000);
  timerModeSetter(clockTimer, 0, 2);
  if (script != SCRIPT_NONE) {
    scriptTimer = RuntimeNewObject(C_SCRIPT);
    timerPeriodSetter(scriptTimer, 0, 20);
    timerModeSetter(scriptTimer, 0, 2);
    shotTimer = RuntimeNewObject(C_SHOT);
  }
  RuntimeRun();
  if (state != OFF) socketClose(socket);
  closeLogFile();
  RuntimeUnlockObject(socket);
  RuntimeUnlockObject(clockTimer);
  RuntimeUnlockObject(scriptTimer);
  RuntimeUnlockObject(shotTimer);
  RuntimeUnlockObject(chime);
  RuntimeUnlockObject(logo);
  RuntimeUnlockString(pending);
  RuntimeUnlockString(host);
  for (int i = 0; i < otherCount; ++i) RuntimeUnlockString(others[i]);
  if (script != SCRIPT_NONE) sayLine("netclient: ended");
}
