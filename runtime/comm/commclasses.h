// The classes of communications: TCP sockets and serial ports.
#pragma once

#include "objects/builtins.h"

#define ZV_SOCKET_EVENTS(X)                  \
  X(Socket, Connected, "", nullptr, 0)       \
  X(Socket, DataAvailable, "", nullptr, 0)   \
  X(Socket, Error, "", nullptr, 0)           \
  X(Socket, SendComplete, "", nullptr, 0)

#define ZV_SERIAL_EVENTS(X) X(Serial, DataAvailable, "", nullptr, 0)

#define ZV_COMM_EVENTS(X) \
  ZV_SOCKET_EVENTS(X)     \
  ZV_SERIAL_EVENTS(X)

namespace zv {

namespace events {
ZV_COMM_EVENTS(ZV_DECLARE_EVENT)
}  // namespace events

ClassTable commClasses();

}  // namespace zv
