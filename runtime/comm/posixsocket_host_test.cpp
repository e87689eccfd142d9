// The state machine over real loopback sockets: the test's own peers run
// beside it, and the transport's pump hands out what the system reports.
#include "comm/posixsocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "comm/socket.h"
#include "comm/sockettest.h"

namespace zvtest {
namespace {

using namespace zv;

// A plain blocking peer on 127.0.0.1.
struct Peer {
  // The listening descriptor, or -1 when bind or listen failed; each test checks it before going
  // on.
  int listener = -1;
  // The accepted connection, set by accept and closed by the destructor if still open.
  int conn = -1;
  uint16_t port = 0;

  // A wanted port of 0 lets the system pick a free one, which getsockname reads back into port;
  // SO_REUSEADDR lets a fixed port be bound again soon after an earlier test closed it.
  explicit Peer(uint16_t wanted = 0, int backlog = 4) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(wanted);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, backlog) != 0) {
      ::close(listener);
      listener = -1;
      return;
    }
    socklen_t n = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~Peer() {
    if (conn >= 0) ::close(conn);
    if (listener >= 0) ::close(listener);
  }
  // Blocks until a client is waiting.
  void accept() { conn = ::accept(listener, nullptr, nullptr); }
  // The ASSERT fails the test and leaves only this call when the peer cannot send everything in
  // one call.
  void send(const std::string& s) const { ASSERT_EQ(::send(conn, s.data(), s.size(), MSG_NOSIGNAL), ssize_t(s.size())); }
  // Reads until at least n bytes have arrived or the connection closes or fails, so it may return
  // fewer.
  std::string receive(size_t n) const {
    std::string got;
    char buffer[4096];
    while (got.size() < n) {
      const ssize_t r = ::recv(conn, buffer, sizeof buffer, 0);
      if (r <= 0) break;
      got.append(buffer, size_t(r));
    }
    return got;
  }
};

// A blocking loopback client, or -1 when the connection is refused or fails.
int clientTo(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

class Loopback : public SocketTest {
 protected:
  // The real platform transport, so the state machine runs against actual sockets.
  PosixTransport& net = static_cast<PosixTransport&>(platformSocketTransport());

  void TearDown() override {
    // Puts back the connect timeout a test may have shortened, then checks that no watch is left,
    // meaning every connection gave back its window.
    Connection::setConnectTimeout(kConnectTimeout);
    SocketTest::TearDown();
    EXPECT_EQ(net.watchCount(), 0);
  }

  // Hands out notifications until done says so; false if that took more
  // than a generous bound (a hang, not a slow machine).
  bool pumpUntil(const std::function<bool()>& done) {
    // Each pump waits at most 20 ms, so done is checked again at least that often.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      net.pump(20);
    }
    return true;
  }

  bool logHas(const std::string& prefix) {
    for (const std::string& l : socketEvents().log) {
      // rfind at position 0 matches only at the start of a line, so this is a prefix test.
      if (l.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  // The system completes the loopback connection on its own, so the peer's blocking accept returns
  // before any pumping; pumping then runs until the state machine logs Connected.
  SocketObject* connectTo(Peer& peer) {
    SocketObject* s = newSocket();
    STRING address = stringFromText("127.0.0.1");
    socketDirectConnect(s, address, peer.port);
    stringUnlock(address);
    peer.accept();
    EXPECT_TRUE(pumpUntil([&] { return logHas("Connected"); }));
    return s;
  }
};

// Two segments split mid-word must be joined by the DataAvailable action. The answer is checked at
// the peer, and SendComplete appears only after socketPoll. A half-close by the peer ends the
// connection, and releasing the last reference unloads the transport.
TEST_F(Loopback, AConversationInTwoSegmentsWithAnAnswerAndTheClose) {
  Peer peer;
  ASSERT_GE(peer.listener, 0);
  SocketObject* s = connectTo(peer);
  EXPECT_EQ(socketPPPStatus(s), kStateConnected);
  EXPECT_TRUE(net.loaded());
  std::string received;
  socketEvents().actions["DataAvailable"] = [&](SocketObject* o) { received += socketText(SocketReadAll(o)); };
  peer.send("alpha,be");
  ASSERT_TRUE(pumpUntil([&] { return received.size() == 8; }));
  peer.send("ta,gamma\r\n");
  ASSERT_TRUE(pumpUntil([&] { return received.size() == 18; }));
  EXPECT_EQ(received, "alpha,beta,gamma\r\n");
  STRING answer = stringFromText("3 fields\r\n");
  SocketWrite(s, answer);
  stringUnlock(answer);
  EXPECT_EQ(peer.receive(10), "3 fields\r\n");
  EXPECT_FALSE(logHas("SendComplete")) << "a write delivers nothing itself";
  socketPoll(s);
  EXPECT_TRUE(logHas("SendComplete"));
  ::shutdown(peer.conn, SHUT_WR);
  ASSERT_TRUE(pumpUntil([&] { return logHas("Error"); }));
  EXPECT_EQ(socketEvents().log.back(), "Error 102 state 1 buffered 0");
  EXPECT_EQ(socketPPPStatus(s), kStateIdle);
  unlockObject(&s->header);
  EXPECT_FALSE(net.loaded());
}

TEST_F(Loopback, TenMegabytesInRandomSegmentsAllArriveBeforeTheClose) {
  Peer peer;
  ASSERT_GE(peer.listener, 0);
  SocketObject* s = connectTo(peer);
  // Ten megabytes of pseudo-random bytes from a fixed seed, so any failure repeats.
  std::string expected(10 << 20, '\0');
  std::mt19937 random(26);
  for (char& c : expected) c = char(random());
  std::string received;
  size_t atError = 0;
  socketEvents().actions["DataAvailable"] = [&](SocketObject* o) { received += socketText(SocketReadAll(o)); };
  socketEvents().actions["Error"] = [&](SocketObject* o) {
    // At the Error, the bytes already handed out plus those still buffered must equal everything
    // sent.
    atError = received.size() + size_t(o->connection->buffered());
    received += socketText(SocketReadAll(o));
  };
  // The sender runs in its own thread so its blocking sends can go on while this thread pumps.
  // Chunks are 1 to 70000 bytes, since a draw of 69999 gives 70000, and the last chunk is cut to
  // what remains.
  std::thread sender([&] {
    std::mt19937 sizes(7);
    for (size_t at = 0; at < expected.size();) {
      const size_t n = std::min<size_t>(1 + sizes() % 70000, expected.size() - at);
      ASSERT_EQ(::send(peer.conn, expected.data() + at, n, MSG_NOSIGNAL), ssize_t(n));
      at += n;
    }
    ::close(peer.conn);  // while bytes are still on their way
    peer.conn = -1;
  });
  // The result is kept until after join, so a failed assertion never leaves the sender thread
  // running.
  const bool closed = pumpUntil([&] { return logHas("Error"); });
  sender.join();
  ASSERT_TRUE(closed);
  EXPECT_EQ(atError, expected.size()) << "every byte was in before the close was reported";
  EXPECT_TRUE(received == expected) << "bytes lost or out of order: " << received.size();
  EXPECT_EQ(socketLastErrorCode(s), kSocketLost);
  unlockObject(&s->header);
}

TEST_F(Loopback, APeerThatResetsMidSendEndsTheConnection) {
  Peer peer;
  ASSERT_GE(peer.listener, 0);
  SocketObject* s = connectTo(peer);
  // Linger on with a zero time makes close send a reset instead of an orderly close.
  const linger hard{1, 0};
  setsockopt(peer.conn, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  std::string big(8 << 20, 'x');
  STRING data = stringMake(big.data(), int32_t(big.size()));
  SocketWrite(s, data);
  stringUnlock(data);
  EXPECT_GT(s->connection->unsent(), 0) << "the system cannot take it all at once";
  ::close(peer.conn);
  peer.conn = -1;
  ASSERT_TRUE(pumpUntil([&] { return logHas("Error"); }));
  // Either code is accepted, depending on whether a failed receive or the close probe meets the
  // reset first.
  EXPECT_TRUE(socketLastErrorCode(s) == kSocketLost || socketLastErrorCode(s) == kSocketReceiveFailed)
      << socketLastErrorCode(s);
  EXPECT_EQ(socketPPPStatus(s), kStateIdle);
  // Ending the connection drops the bytes that were never sent.
  EXPECT_EQ(s->connection->unsent(), 0);
  unlockObject(&s->header);
}

TEST_F(Loopback, AListeningSocketTakesExactlyOneClient) {
  uint16_t port;
  {
    Peer probe;  // a free port, given back for the Socket to listen on
    port = probe.port;
  }
  SocketObject* s = newSocket();
  // port is int16_t, so ports above 32767 are stored wrapped.
  s->port = int16_t(port);
  SocketListen(s);
  ASSERT_EQ(socketLastErrorCode(s), 0);
  const int first = clientTo(port);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(pumpUntil([&] { return logHas("Connected"); }));
  EXPECT_EQ(socketText(socketRemoteAddressGetter(s)), "127.0.0.1");
  const int second = clientTo(port);
  EXPECT_LT(second, 0) << "the listener is gone once a client is taken";
  if (second >= 0) ::close(second);
  ASSERT_EQ(::send(first, "hi", 2, 0), 2);
  // The two bytes must reach the connection's buffer even with no DataAvailable action set.
  ASSERT_TRUE(pumpUntil([&] { return s->connection->buffered() == 2; }));
  ::close(first);
  ASSERT_TRUE(pumpUntil([&] { return logHas("Error"); }));
  unlockObject(&s->header);
}

TEST_F(Loopback, Port40000ReadsBackNegativeAndStillConnects) {
  // 40000 does not fit int16_t: it is stored as 40000 - 65536 = -25536, and the connect must still
  // reach port 40000.
  Peer peer(40000);
  if (peer.listener < 0) GTEST_SKIP() << "port 40000 is taken on this machine";
  SocketObject* s = newSocket();
  s->port = int16_t(40000);
  EXPECT_EQ(int32_t(s->port), -25536);
  // The old address string is released before it is replaced.
  stringAssign(s->address, nullptr);
  s->address = stringFromText("127.0.0.1");
  SocketConnect(s);
  peer.accept();
  EXPECT_GE(peer.conn, 0);
  EXPECT_TRUE(pumpUntil([&] { return logHas("Connected"); }));
  unlockObject(&s->header);
}

TEST_F(Loopback, AServerThatNeverAnswersTimesOut) {
  // A listener whose queue is full drops further connection requests.
  Peer peer(0, 0);
  ASSERT_GE(peer.listener, 0);
  std::vector<int> fillers;
  // Three non-blocking connects are left pending to fill the queue first, so the Socket's own
  // request gets no answer and must end by timeout.
  for (int i = 0; i < 3; ++i) {
    const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(peer.port);
    ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  // 300 ms keeps the wait short; TearDown puts back the default.
  Connection::setConnectTimeout(300);
  SocketObject* s = newSocket();
  STRING address = stringFromText("127.0.0.1");
  socketDirectConnect(s, address, peer.port);
  stringUnlock(address);
  ASSERT_TRUE(pumpUntil([&] { return logHas("Error"); }));
  EXPECT_FALSE(logHas("Connected"));
  EXPECT_EQ(socketLastErrorCode(s), kSocketNoConnection);
  unlockObject(&s->header);
  // Closed only after the Socket has timed out, so the queue stays full the whole time.
  for (int f : fillers) ::close(f);
}

}  // namespace
}  // namespace zvtest
