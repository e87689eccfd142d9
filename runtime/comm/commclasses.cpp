/*
 * Builds the table of communication classes that commClasses hands out: Socket and Serial, each
 * with an instance size, event descriptors, a constructor and a destructor, and SerialPort with
 * only a size and a destructor.
 */
#include "comm/commclasses.h"

#include "comm/serial.h"
#include "comm/socket.h"

namespace zv {

namespace events {
ZV_COMM_EVENTS(ZV_DEFINE_EVENT)
}  // namespace events

namespace {

// Both descriptor arrays are expanded from the header's event lists, the same lists that define
// the events above.
const EventDescriptor kSocketEvents[] = {ZV_SOCKET_EVENTS(ZV_EVENT_DESCRIPTOR)};
const EventDescriptor kSerialEvents[] = {ZV_SERIAL_EVENTS(ZV_EVENT_DESCRIPTOR)};

const BuiltinClass kClasses[] = {
    {.name = "Socket",
     .instanceSize = 36,
     .events = kSocketEvents,
     .constructor = constructSocket,
     .destructor = destructSocket},
    {.name = "Serial",
     .instanceSize = 64,
     .events = kSerialEvents,
     .constructor = constructSerial,
     .destructor = destroySerial},
    {.name = "SerialPort", .instanceSize = 44, .destructor = destroySerialPort},
};

}  // namespace

ClassTable commClasses() { return kClasses; }

}  // namespace zv
