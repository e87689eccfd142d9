// The Socket class: one TCP connection per object, as a client or as a
// one-client server, and the entry table's socket services.
//
// The object owns its connection (connection.h) from construction to
// destruction; socketClose swaps it for a fresh one.  The image compiles
// the field offsets below into its code.
#pragma once
#include <cstdint>

#include "comm/connection.h"
#include "objects/classes.h"
#include "objects/object.h"
#include "text/string.h"

namespace zv {

struct SocketObject {
  Object header;
  Connection* connection;
  STRING address;
  int16_t port;  // Integer in the language, 16 bits here: 40000 reads back -25536
};
static_assert(sizeof(void*) != 4 || sizeof(SocketObject) == 36, "images compile Socket's field offsets");

void constructSocket(Object* o, ClassRecord*);
void destructSocket(Object* o, ClassRecord*);

}  // namespace zv

extern "C" {
void SocketConnect(zv::SocketObject* s);
void socketDirectConnect(zv::SocketObject* s, zv::STRING address, int32_t port);
void SocketListen(zv::SocketObject* s);
void SocketWrite(zv::SocketObject* s, zv::STRING data);
zv::STRING socketRead(zv::SocketObject* s, int32_t count);
zv::STRING pluginSocketRead(zv::SocketObject* s, int32_t count);
zv::STRING SocketReadAll(zv::SocketObject* s);
zv::STRING pluginSocketReadAll(zv::SocketObject* s);
zv::STRING socketLookahead(zv::SocketObject* s);
zv::STRING pluginSocketLookahead(zv::SocketObject* s);
void socketPoll(zv::SocketObject* s);
void socketClose(zv::SocketObject* s);
int32_t socketLastErrorCode(zv::SocketObject* s);
int32_t socketPPPStatus(zv::SocketObject* s);
void socketPPPConnect(zv::SocketObject* s);
void socketPPPDisconnect(zv::SocketObject* s);
int32_t socketGetEvents(zv::SocketObject* s);
zv::STRING socketLocalAddressGetter(zv::SocketObject* s);
zv::STRING socketRemoteAddressGetter(zv::SocketObject* s);
void PluginMarkSocketUsage();
}
