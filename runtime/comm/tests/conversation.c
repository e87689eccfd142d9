/* A client conversation as the carried application holds one: a Socket
 * connects to the loopback peer on the port given on the command line,
 * gathers a message that arrives in two pieces up to its CR LF, takes it
 * apart with CountFields and NthField, answers, and sees the peer close.
 * After a piece without the line end it asks the peer for more with "+".
 * The image drives the socket with socketPoll, waiting for messages in
 * between, since it has no window to keep the event loop running. */
#include "../../objects/tests/say.h"

const char* __stdcall GetCommandLineA_(void) ZV_IMPORT("!Xkernel32.dll!GetCommandLineA");
unsigned __stdcall MsgWaitForMultipleObjects_(unsigned n, void* handles, int all, unsigned ms, unsigned mask)
    ZV_IMPORT("!Xuser32.dll!MsgWaitForMultipleObjects");

void SocketConnect(ZvObject* s);
void SocketWrite(ZvObject* s, ZvString* data);
ZvString* SocketReadAll(ZvObject* s);
void socketPoll(ZvObject* s);
void socketClose(ZvObject* s);
int socketLastErrorCode(ZvObject* s);
int socketPPPStatus(ZvObject* s);
ZvString* socketRemoteAddressGetter(ZvObject* s);
int StringCountFields(ZvString* s, ZvString* separator);
ZvString* StringNthField(ZvString* s, ZvString* separator, int n);

ZV_LITERAL(nSocket, "Socket");
ZV_LITERAL(nPeerSocket, "PeerSocket");
ZV_LITERAL(eConnected, "Connected");
ZV_LITERAL(eDataAvailable, "DataAvailable");
ZV_LITERAL(eError, "Error");
ZV_LITERAL(loopback, "127.0.0.1");
ZV_LITERAL(comma, ",");
ZV_LITERAL(crlf, "\r\n");
ZV_LITERAL(more, "+");

static ZvString* message; /* what has come so far */
static int done;

static void connected(ZvObject* s) { say("Connected"); }

static void dataAvailable(ZvObject* s) {
  ZvString* piece = SocketReadAll(s);
  ZvString* joined = RuntimeAddString(message, piece);
  RuntimeUnlockString(piece);
  RuntimeUnlockString(message);
  message = joined;
  say("DataAvailable");
  const unsigned n = message ? (unsigned)message->length : 0;
  if (n < 2 || message->buffer[n] != '\n' || message->buffer[n - 1] != '\r') {
    SocketWrite(s, ZV_STR(more));
    return;
  }
  ZvString* line = StringNthField(message, ZV_STR(crlf), 1);
  sayString("message: ", line);
  RuntimeUnlockString(line);
  const int count = StringCountFields(message, ZV_STR(comma));
  ZvString* second = StringNthField(message, ZV_STR(comma), 2);
  char digits[2] = {(char)('0' + count), 0};
  sayBytes("fields: ", 8);
  say(digits);
  sayString("second: ", second);
  ZvString* answer = RuntimeAddString(second, ZV_STR(crlf));
  SocketWrite(s, answer);
  RuntimeUnlockString(answer);
  RuntimeUnlockString(second);
}

static void error(ZvObject* s) {
  const int code = socketLastErrorCode(s);
  say(code == 102 ? "Error 102" : "Error other");
  say(socketPPPStatus(s) == 1 ? "peer closed" : "state other");
  done = 1;
}

static zv_word const socketRef[] = {ZV_CLASS_REF(ZV_STR(nSocket))};
static zv_word const peerSocket[] = {ZV_CLASS(36, ZV_STR(nPeerSocket), 0), ZV_NO_CONSTRUCTOR, ZV_IS_INTERFACE(0),
                                     ZV_INTERFACES(0), ZV_METHODS(0), ZV_HANDLERS(3),
                                     ZV_HANDLER(ZV_STR(eConnected), connected, 0),
                                     ZV_HANDLER(ZV_STR(eDataAvailable), dataAvailable, 0),
                                     ZV_HANDLER(ZV_STR(eError), error, 0), ZV_MENU_HANDLERS(0), ZV_VTABLE(0)};

zv_word const ZvClassList[] = {ZV_W(2), ZV_W(socketRef), ZV_W(peerSocket), ZV_W(0)};

/* The port: the last number on the command line. */
static int portArgument(void) {
  const char* line = GetCommandLineA_();
  int port = 0;
  for (const char* p = line; *p; ++p) {
    if (*p >= '0' && *p <= '9') {
      port = port * 10 + (*p - '0');
    } else if (p[1] >= '0' && p[1] <= '9') {
      port = 0;
    }
  }
  return port;
}

void ZvMain(void) {
  RuntimeInit(ZvClassList);
  ZvObject* s = RuntimeNewObject(1);
  RuntimeLockString(ZV_STR(loopback));
  ((ZvString**)s)[7] = ZV_STR(loopback);      /* Address */
  ((short*)s)[16] = (short)portArgument(); /* Port */
  SocketConnect(s);
  for (int rounds = 0; !done && rounds < 600; ++rounds) {
    MsgWaitForMultipleObjects_(0, 0, 0, 100, 0x4FF);
    socketPoll(s);
  }
  say(done ? "done" : "no close seen");
  RuntimeUnlockString(message);
  socketClose(s);
  RuntimeUnlockObject(s);
}
