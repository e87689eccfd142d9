/*
 * Implements a Socket's TCP connection. Image calls (connect, listen, write, read, poll) and
 * transport notifications both lead into receiveStep, sendStep, established and fail, which set
 * pending flags and event bits; deliver turns the flags into handler calls in a fixed order. Every
 * live Connection sits on one global list, newest first, under an increasing id. Because a handler
 * may destroy the object, each path saves the id before a step that can deliver and checks
 * connectionAlive afterwards. An epoch counter, advanced by each reset, lets fail and
 * drainAndClose see whether a handler started something new.
 */
#include "comm/connection.h"

#include "comm/commclasses.h"
#include "objects/hooks.h"

namespace zv {

namespace {

// Each constructor pushes itself here and the destructor unlinks it; the list is linked through
// next_.
Connection* liveHead;
// Pre-incremented by the constructor, so the first id is 1.
uint32_t lastId;
uint32_t connectTimeout = kConnectTimeout;
bool pluginUsesSockets;

}  // namespace

// A linear walk of the live list, used after a handler may have run to learn whether the
// Connection still exists.
bool connectionAlive(uint32_t id) {
  for (Connection* c = liveHead; c; c = c->nextLive()) {
    if (c->id() == id) return true;
  }
  return false;
}

// Each byte is written without leading zeros, so the hundreds and tens digits are skipped when the
// byte is smaller. For example, 0xC0000205 becomes 192.0.2.5. The longest result is 15 characters,
// so 16 suffice.
STRING dottedAddress(uint32_t a) {
  char text[16];
  int n = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    unsigned b = (a >> shift) & 0xFF;
    if (b >= 100) text[n++] = char('0' + b / 100);
    if (b >= 10) text[n++] = char('0' + b / 10 % 10);
    text[n++] = char('0' + b % 10);
    if (shift) text[n++] = '.';
  }
  return stringMake(text, n);
}

// The flag is set only when the transport loads, and nothing here clears it.
void markSocketUsage() {
  if (socketTransport().load()) pluginUsesSockets = true;
}

void Connection::setConnectTimeout(uint32_t milliseconds) { connectTimeout = milliseconds; }

int32_t Connection::liveCount() {
  int32_t n = 0;
  for (Connection* c = liveHead; c; c = c->next_) ++n;
  return n;
}

// The transport is loaded here and unloaded by the destructor only once the list is empty.
Connection::Connection(Object* owner, SocketTransport& transport)
    : id_(++lastId), next_(liveHead), owner_(owner), transport_(transport) {
  liveHead = this;
  transport_.load();
}

// The reset first closes the socket and window; walking a pointer to each link lets the head be
// removed without a special case.
Connection::~Connection() {
  reset();
  for (Connection** p = &liveHead; *p; p = &(*p)->next_) {
    if (*p == this) {
      *p = next_;
      break;
    }
  }
  if (!liveHead && !pluginUsesSockets) transport_.unload();
  stringUnlock(remote_);
}

// Shared start of connect and listen. It clears the event bits and makes sure the transport is
// loaded. It then tears down any earlier socket, which advances the epoch, and drops pending flags
// so nothing old is delivered for the new attempt. Finally it opens a fresh socket. Either failure
// reports kSocketNoLibrary.
bool Connection::begin() {
  events_ = 0;
  if (!transport_.load()) {
    fail(kSocketNoLibrary);
    return false;
  }
  reset();
  pending_ = {};
  events_ = 0;
  socket_ = transport_.open();
  if (socket_ == kNoSocket) {
    fail(kSocketNoLibrary);
    return false;
  }
  return true;
}

void Connection::connect(STRING address, int32_t port) {
  if (!begin()) return;
  uint32_t ip = 0;
  // An unresolvable name fails before any window or timer exists.
  if (!transport_.resolve(stringCView(address), ip)) {
    fail(kSocketNoConnection);
    return;
  }
  window_ = transport_.createWindow(this);
  state_ = kStateConnecting;
  // The window is registered and timed before the connect call; a zero or would-block result
  // leaves completion to the kNetConnect notification or the timer.
  transport_.select(window_, socket_, kClientEvents);
  transport_.startTimer(window_, connectTimeout);
  timing_ = true;
  const int r = transport_.connect(socket_, ip, uint16_t(port));
  if (r != 0 && r != kWouldBlock) fail(kSocketNoConnection);
}

void Connection::listen(int32_t port) {
  if (!begin()) return;
  // The socket is bound to address 0 on the port; the state stays idle and no timer runs until a
  // client is accepted.
  if (!transport_.bind(socket_, 0, uint16_t(port))) {
    fail(kSocketNoConnection);
    return;
  }
  window_ = transport_.createWindow(this);
  transport_.select(window_, socket_, kListenEvents);
  if (!transport_.listen(socket_)) fail(kSocketNoConnection);
}

void Connection::write(STRING data) { sendStep(data); }

// Counts below one take nothing.
STRING Connection::read(int32_t count) { return count > 0 ? received_.take(count) : nullptr; }

STRING Connection::readAll() { return received_.take(received_.size()); }

// The receive may fail and run the Error handler, which can free this, hence the saved id. Flags
// raised here wait for a later delivery.
STRING Connection::lookahead() {
  const uint32_t id = id_;
  receiveStep();
  return connectionAlive(id) ? received_.peek(received_.size()) : nullptr;
}

// The transport is held in a local reference because deliver may end with this freed, yet
// dispatchOne must still run.
void Connection::poll() {
  SocketTransport& transport = transport_;
  const uint32_t id = id_;
  sendStep(nullptr);
  if (!connectionAlive(id)) return;
  receiveStep();
  if (!connectionAlive(id)) return;
  deliver();
  transport.dispatchOne();
}

// Read-and-clear, so each bit is returned once; bits gather whether or not a handler exists.
uint32_t Connection::takeEvents() {
  const uint32_t e = events_;
  events_ = 0;
  return e;
}

// The returned string carries an added lock for the caller to release.
STRING Connection::remoteAddress() const {
  stringLock(remote_);
  return remote_;
}

// Reached both from a completed connect and from an accepted client.
void Connection::established() {
  state_ = kStateConnected;
  connected_ = true;
  pending_.connected = true;
  events_ |= kEventConnected;
  if (timing_) {
    transport_.stopTimer(window_);
    timing_ = false;
  }
}

void Connection::notify(intptr_t s, uint32_t event, int error) {
  if (s != socket_ || socket_ == kNoSocket) return;  // a socket this connection no longer has
  const uint32_t id = id_;  // a failure below may run a handler that frees this
  switch (event) {
    case kNetRead:
      receiveStep();
      break;
    case kNetWrite:
      sendStep(nullptr);
      break;
    case kNetAccept: {
      uint32_t peer = 0;
      const intptr_t a = transport_.accept(socket_, peer);
      if (a == kNoSocket) {
        fail(kSocketNoConnection);
        return;
      }
      // The listening socket goes: a listening Socket takes one client.
      transport_.close(socket_);
      socket_ = a;
      transport_.select(window_, socket_, kClientEvents);
      // The accepted peer's address is kept in dotted form for remoteAddress.
      STRING dotted = dottedAddress(peer);
      stringAssign(remote_, dotted);
      stringUnlock(dotted);
      established();
      break;
    }
    case kNetConnect:
      if (error != 0) {
        fail(kSocketNoConnection);
        return;
      }
      established();
      break;
    case kNetClose:
      // drainAndClose does its own delivery and failing, so the shared deliver below is skipped.
      drainAndClose(s);
      return;
    default:
      // Unknown events deliver nothing.
      return;
  }
  // A failure above may already have freed this.
  if (connectionAlive(id)) deliver();
}

void Connection::timerFired() {
  // With no socket there is no attempt to time out, so a late timer is ignored.
  if (socket_ == kNoSocket) return;
  fail(kSocketNoConnection);
}

// The close notification can come while the system still holds bytes of
// the conversation's end: they are read and delivered before the close is
// reported, so the image sees every byte the peer sent.
void Connection::drainAndClose(intptr_t s) {
  // Example: with 4 bytes buffered and 3 more held by a system that gives one per receive, the
  // loop reads three times and stops when a read adds nothing. The Error handler then sees state 1
  // with 7 bytes buffered. The loop also stops early if a failure or a handler ended the
  // connection.
  const uint32_t id = id_;
  const uint32_t epoch = epoch_;
  state_ = kStatePeerClosed;
  while (socket_ == s && connected_) {
    const int32_t before = received_.size();
    receiveStep();
    if (!connectionAlive(id) || epoch_ != epoch || received_.size() == before) break;
  }
  if (!connectionAlive(id) || epoch_ != epoch) return;
  // Drained bytes go out as DataAvailable before the Error.
  if (pending_.data && !deliver()) return;
  if (epoch_ != epoch || socket_ != s) return;  // a handler connected again
  // Set again just before the failure so the Error handler sees state 1.
  state_ = kStatePeerClosed;
  fail(kSocketLost);
}

void Connection::receiveStep() {
  // Only a connected socket is read, so a listening one never is.
  if (socket_ == kNoSocket || !connected_) return;
  const int32_t n = transport_.readable(socket_);
  if (n <= 0) return;
  uint8_t* room = received_.reserve(n);
  const int32_t got = transport_.receive(socket_, room, n);
  // Only a positive count marks data, so an empty read raises no event.
  received_.commit(got);
  if (got < 0) {
    fail(kSocketReceiveFailed);
    return;
  }
  if (got > 0) {
    pending_.data = true;
    events_ |= kEventData;
  }
}

void Connection::sendStep(STRING data) {
  // Data is queued even before the connection and goes out once established; callers pass null
  // only to flush.
  unsent_.append(data);
  if (socket_ == kNoSocket || unsent_.empty() || !connected_) return;
  int error = 0;
  const int32_t n = transport_.send(socket_, unsent_.data(), unsent_.size(), error);
  if (n < 0) {
    // A would-block result keeps every unsent byte for the next kNetWrite, while any other error
    // ends the connection as lost.
    if (error != kWouldBlock) fail(kSocketLost);
    return;
  }
  unsent_.drop(n);
  // Only a send that empties the queue raises SendComplete. For example, 8 bytes sent as 3, 0, 3
  // and 2 raise it once, on the last.
  if (n > 0 && unsent_.empty()) {
    events_ |= kEventSent;
    pending_.sent = true;
  }
}

bool Connection::deliver() {
  const uint32_t id = id_;
  Object* owner = owner_;
  // Events go out in this order whatever order they were raised in.
  bool Pending::*const order[] = {&Pending::connected, &Pending::error, &Pending::data, &Pending::sent};
  EventDeclaration* const events[] = {events::Socket_Connected, events::Socket_Error, events::Socket_DataAvailable,
                                      events::Socket_SendComplete};
  for (int i = 0; i < 4; ++i) {
    if (!(pending_.*order[i])) continue;
    // The flag is cleared before the call, so a handler that raises the same event again leaves it
    // for a later delivery.
    pending_.*order[i] = false;
    if (void* handler = findEventHandler(owner, events[i])) {
      callHandler(handler, owner);
      // A handler that began a new connection cleared the remaining flags through begin, so
      // nothing further is delivered for the old one.
      if (!connectionAlive(id)) return false;
    }
  }
  return true;
}

// The Error handler sees the connection whole; the reset that follows is
// skipped when the handler closed the Socket or began a new connection, which
// the reset would otherwise tear down.
void Connection::fail(int32_t code) {
  pending_.error = true;
  // The code outlives the reset and is what lastError reports.
  lastError_ = code;
  const uint32_t epoch = epoch_;
  if (!deliver()) return;
  if (epoch_ == epoch) reset();
}

void Connection::reset() {
  // Advancing the epoch tells fail and drainAndClose that the connection they began with is gone.
  ++epoch_;
  // Buffered bytes are discarded here, so handlers must read them before the reset; reset itself
  // delivers nothing and leaves the transport loaded.
  received_.clear();
  unsent_.clear();
  state_ = kStateIdle;
  connected_ = false;
  if (socket_ != kNoSocket) {
    transport_.close(socket_);
    socket_ = kNoSocket;
  }
  if (window_) {
    if (timing_) transport_.stopTimer(window_);
    transport_.destroyWindow(window_);
    window_ = nullptr;
  }
  timing_ = false;
}

}  // namespace zv
