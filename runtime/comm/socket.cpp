/*
 * Implements the Socket services that the image calls: each entry point takes the object's
 * Connection, raising NilObjectException for a nil Socket, and forwards to it. constructSocket
 * makes the Connection with the current transport, destructSocket deletes it, and socketClose
 * replaces it with a fresh one. setSocketTransport lets tests swap in their own transport in place
 * of the platform's.
 */
#include "comm/socket.h"

namespace zv {

namespace {

// Null means socketTransport returns the platform's transport.
SocketTransport* replacement;

// The connection a service works on; a nil Socket is the language's
// exception, as for every other object service.
Connection* connectionOf(SocketObject* s) {
  // After raising, null is returned; every caller checks it and returns null, 0 or nothing.
  if (!s) {
    raiseNew("NilObjectException");
    return nullptr;
  }
  return s->connection;
}

}  // namespace

SocketTransport& socketTransport() { return replacement ? *replacement : platformSocketTransport(); }

// The previous transport is returned so a caller can restore it; only Connections created
// afterwards use the new one.
SocketTransport* setSocketTransport(SocketTransport* t) {
  SocketTransport* old = replacement;
  replacement = t;
  return old;
}

void constructSocket(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<SocketObject*>(o);
  s->connection = new Connection(o, socketTransport());
}

// The field is cleared before the delete, so the object never holds a pointer to a freed
// Connection.
void destructSocket(Object* o, ClassRecord*) {
  auto* s = reinterpret_cast<SocketObject*>(o);
  stringAssign(s->address, nullptr);
  Connection* c = s->connection;
  s->connection = nullptr;
  delete c;
}

}  // namespace zv

using namespace zv;

extern "C" {

void SocketConnect(SocketObject* s) {
  if (Connection* c = connectionOf(s)) c->connect(s->address, s->port);
}

// Connects to the given address and port, leaving the object's address and port properties
// unchanged.
void socketDirectConnect(SocketObject* s, STRING address, int32_t port) {
  if (Connection* c = connectionOf(s)) c->connect(address, port);
}

void SocketListen(SocketObject* s) {
  if (Connection* c = connectionOf(s)) c->listen(s->port);
}

void SocketWrite(SocketObject* s, STRING data) {
  if (Connection* c = connectionOf(s)) c->write(data);
}

STRING socketRead(SocketObject* s, int32_t count) {
  Connection* c = connectionOf(s);
  return c ? c->read(count) : nullptr;
}

// The plugin entry points forward unchanged to the image's services.
STRING pluginSocketRead(SocketObject* s, int32_t count) { return socketRead(s, count); }

STRING SocketReadAll(SocketObject* s) {
  Connection* c = connectionOf(s);
  return c ? c->readAll() : nullptr;
}

STRING pluginSocketReadAll(SocketObject* s) { return SocketReadAll(s); }

STRING socketLookahead(SocketObject* s) {
  Connection* c = connectionOf(s);
  return c ? c->lookahead() : nullptr;
}

STRING pluginSocketLookahead(SocketObject* s) { return socketLookahead(s); }

void socketPoll(SocketObject* s) {
  if (Connection* c = connectionOf(s)) c->poll();
}

void socketClose(SocketObject* s) {
  if (!s) {
    raiseNew("NilObjectException");
    return;
  }
  // The fresh object is made first, so the library stays loaded across the
  // swap instead of being unloaded and loaded again.
  Connection* old = s->connection;
  s->connection = new Connection(&s->header, socketTransport());
  delete old;
}

int32_t socketLastErrorCode(SocketObject* s) {
  Connection* c = connectionOf(s);
  return c ? c->lastError() : 0;
}

// Reports the Connection's state, not any dial-up link.
int32_t socketPPPStatus(SocketObject* s) {
  Connection* c = connectionOf(s);
  return c ? c->state() : 0;
}

// Dial-up links are the system's business; the calls stay for old images.
void socketPPPConnect(SocketObject* s) { connectionOf(s); }
void socketPPPDisconnect(SocketObject* s) { connectionOf(s); }

int32_t socketGetEvents(SocketObject* s) {
  Connection* c = connectionOf(s);
  return c ? int32_t(c->takeEvents()) : 0;
}

STRING socketLocalAddressGetter(SocketObject* s) {
  if (!connectionOf(s)) return nullptr;
  SocketTransport& t = socketTransport();
  // The local address comes from the transport, not the connection; if the library cannot load,
  // the loopback address is reported.
  return dottedAddress(t.load() ? t.hostAddress() : kLoopbackAddress);
}

STRING socketRemoteAddressGetter(SocketObject* s) {
  Connection* c = connectionOf(s);
  return c ? c->remoteAddress() : nullptr;
}

void PluginMarkSocketUsage() { markSocketUsage(); }

}  // extern "C"
