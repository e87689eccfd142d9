// The connection's state machine against a transport that the test plays.
#include "comm/connection.h"

#include <gtest/gtest.h>

#include <string>

#include "comm/faketransport.h"
#include "comm/socket.h"
#include "comm/sockettest.h"

namespace zvtest {
namespace {

using namespace zv;

class Sockets : public SocketTest {
 protected:
  // Every test talks to net, and the previous transport is restored afterwards.
  void SetUp() override {
    SocketTest::SetUp();
    previous_ = setSocketTransport(&net);
  }
  void TearDown() override {
    setSocketTransport(previous_);
    SocketTest::TearDown();
  }

  // A Socket connected to 10.0.0.1:80, its Connected already logged.
  SocketObject* connected() {
    SocketObject* s = newSocket();
    socketDirectConnect(s, text("10.0.0.1"), 80);
    // The connect completes only through the posted notification.
    net.post(kNetConnect);
    EXPECT_EQ(takeLog(), Log{"Connected"});
    return s;
  }

  ~Sockets() override {
    // Strings from text stay locked until the fixture is destroyed, so tests can pass them inline.
    for (STRING s : keep_) stringUnlock(s);
  }

 public:
  STRING text(const char* t) {
    keep_.push_back(stringFromText(t));
    return keep_.back();
  }

  FakeTransport net;

 private:
  SocketTransport* previous_ = nullptr;
  std::vector<STRING> keep_;
};

TEST_F(Sockets, PortIsSixteenBitsAndStillConnectsToTheWholePort) {
  // 40000 does not fit in int16_t and wraps to -25536, yet the transport must still be given
  // 40000.
  SocketObject* s = newSocket();
  s->port = int16_t(40000);
  EXPECT_EQ(int32_t(s->port), -25536);
  stringAssign(s->address, text("server.test"));
  SocketConnect(s);
  EXPECT_EQ(net.lastPort, 40000);
  // The attempt is then connecting, with client events selected and the default time-out running.
  EXPECT_EQ(net.lastAddress, 0x0A000001u);
  EXPECT_EQ(socketPPPStatus(s), kStateConnecting);
  ASSERT_NE(net.window(), nullptr);
  EXPECT_EQ(net.window()->events, kClientEvents);
  EXPECT_TRUE(net.window()->timer);
  EXPECT_EQ(net.window()->milliseconds, kConnectTimeout);
  unlockObject(&s->header);
}

TEST_F(Sockets, WriteBeforeConnectWaitsAndIsSentOnConnection) {
  SocketObject* s = newSocket();
  socketDirectConnect(s, text("10.0.0.1"), 80);
  SocketWrite(s, text("hello"));
  // The queued bytes wait through the connect and even through the Connected notification; only
  // the next kNetWrite sends them.
  EXPECT_EQ(net.sent, "");
  net.post(kNetConnect);
  EXPECT_EQ(net.sent, "");
  EXPECT_FALSE(net.window()->timer) << "a connection stops the time-out";
  net.post(kNetWrite);
  EXPECT_EQ(net.sent, "hello");
  EXPECT_EQ(takeLog(), (Log{"Connected", "SendComplete"}));
  net.post(kNetWrite);
  EXPECT_EQ(takeLog(), Log{}) << "SendComplete once per emptied buffer";
  unlockObject(&s->header);
}

TEST_F(Sockets, PartialSendsKeepTheRestUntilTheBufferEmpties) {
  SocketObject* s = connected();
  // Example: 8 bytes with 3 taken per send leave 5. A blocked send keeps all 5, then 3 and 2 more
  // empty the buffer, raising SendComplete once.
  net.sendTakes = 3;
  SocketWrite(s, text("abcdefgh"));
  EXPECT_EQ(net.sent, "abc");
  net.sendTakes = 0;  // would block: nothing is lost
  net.post(kNetWrite);
  EXPECT_EQ(s->connection->unsent(), 5);
  net.sendTakes = 3;
  net.post(kNetWrite);
  EXPECT_EQ(takeLog(), Log{});
  net.post(kNetWrite);
  EXPECT_EQ(net.sent, "abcdefgh");
  EXPECT_EQ(takeLog(), Log{"SendComplete"});
  EXPECT_EQ(socketLastErrorCode(s), 0);
  unlockObject(&s->header);
}

TEST_F(Sockets, ReadTakesWhatIsThereAndNothingForCountsBelowOne) {
  struct Case {
    int32_t count;
    const char* result;
    int32_t left;
  } cases[] = {{5, "abc", 0}, {2, "ab", 1}, {3, "abc", 0}, {0, "", 3}, {-1, "", 3}};
  for (const Case& c : cases) {
    SocketObject* s = connected();
    net.incoming = "abc";
    net.post(kNetRead);
    EXPECT_EQ(takeLog(), Log{"DataAvailable"});
    EXPECT_EQ(socketText(socketRead(s, c.count)), c.result) << c.count;
    EXPECT_EQ(s->connection->buffered(), c.left) << c.count;
    unlockObject(&s->header);
  }
}

TEST_F(Sockets, LookaheadAddsWhatTheSystemHoldsWithoutConsuming) {
  // After this read "ab" is buffered with DataAvailable delivered, while "cd" stays with the
  // system for lookahead to pull in.
  SocketObject* s = connected();
  net.incoming = "ab";
  net.post(kNetRead);
  net.incoming = "cd";
  EXPECT_EQ(socketText(socketLookahead(s)), "abcd");
  EXPECT_EQ(socketText(pluginSocketLookahead(s)), "abcd");
  EXPECT_EQ(takeLog(), Log{"DataAvailable"}) << "lookahead sets marks but delivers nothing";
  EXPECT_EQ(socketText(SocketReadAll(s)), "abcd");
  EXPECT_EQ(socketText(pluginSocketReadAll(s)), "");
  // poll delivers the DataAvailable that lookahead marked, then dispatches one message.
  socketPoll(s);
  EXPECT_EQ(takeLog(), Log{"DataAvailable"});
  EXPECT_EQ(net.dispatched, 1);
  unlockObject(&s->header);
}

TEST_F(Sockets, PeerCloseReportsAfterEveryByteAndEmptiesTheBuffers) {
  SocketObject* s = connected();
  std::string inHandler;
  // The Error handler reads two bytes, showing the buffer is still whole when Error runs; the
  // reset empties it afterwards.
  socketEvents().actions["Error"] = [&](SocketObject* o) { inHandler = socketText(socketRead(o, 2)); };
  net.incoming = "tail";
  net.post(kNetRead);
  EXPECT_EQ(takeLog(), Log{"DataAvailable"});
  net.incoming = "end";  // still held by the system when the close arrives
  // One byte per receive makes the drain loop run several times, for 4 + 3 = 7 bytes.
  net.receiveTakes = 1;
  net.post(kNetClose);
  EXPECT_EQ(takeLog(), (Log{"DataAvailable", "Error 102 state 1 buffered 7"}));
  EXPECT_EQ(inHandler, "ta");
  EXPECT_EQ(socketPPPStatus(s), kStateIdle);
  EXPECT_EQ(s->connection->buffered(), 0);
  EXPECT_EQ(socketLastErrorCode(s), kSocketLost);
  EXPECT_EQ(net.window(), nullptr);
  unlockObject(&s->header);
}

TEST_F(Sockets, EachFailureReportsItsCode) {
  struct Case {
    const char* name;
    void (*prepare)(FakeTransport&);
    void (*act)(Sockets&, FakeTransport&, SocketObject*);
    int32_t code;
  } cases[] = {
      {"no library", [](FakeTransport& n) { n.loadable = false; },
       [](Sockets& t, FakeTransport&, SocketObject* s) { socketDirectConnect(s, t.text("10.0.0.1"), 1); }, 100},
      {"no socket", [](FakeTransport& n) { n.openFails = true; }, [](Sockets&, FakeTransport&, SocketObject* s) { SocketListen(s); },
       100},
      {"unknown name", [](FakeTransport&) {},
       [](Sockets& t, FakeTransport&, SocketObject* s) { socketDirectConnect(s, t.text("nowhere.test"), 1); }, 101},
      {"refused at once", [](FakeTransport& n) { n.connectResult = 10061; },
       [](Sockets& t, FakeTransport&, SocketObject* s) { socketDirectConnect(s, t.text("10.0.0.1"), 1); }, 101},
      {"refused later", [](FakeTransport&) {},
       [](Sockets& t, FakeTransport& n, SocketObject* s) {
         socketDirectConnect(s, t.text("10.0.0.1"), 1);
         n.post(kNetConnect, 10061);
       },
       101},
      {"no answer", [](FakeTransport&) {},
       [](Sockets& t, FakeTransport& n, SocketObject* s) {
         socketDirectConnect(s, t.text("10.0.0.1"), 1);
         n.fireTimer();
       },
       101},
      {"bind", [](FakeTransport& n) { n.bindSucceeds = false; }, [](Sockets&, FakeTransport&, SocketObject* s) { SocketListen(s); },
       101},
      {"listen", [](FakeTransport& n) { n.listenSucceeds = false; },
       [](Sockets&, FakeTransport&, SocketObject* s) { SocketListen(s); }, 101},
      {"accept", [](FakeTransport& n) { n.acceptFails = true; },
       [](Sockets&, FakeTransport& n, SocketObject* s) {
         SocketListen(s);
         n.post(kNetAccept);
       },
       101},
      {"send", [](FakeTransport&) {},
       [](Sockets& t, FakeTransport& n, SocketObject* s) {
         // The attempt made before act is completed first, so the send has a connected socket.
         n.post(kNetConnect);
         n.sendError = 10054;
         SocketWrite(s, t.text("x"));
       },
       102},
      {"recv", [](FakeTransport&) {},
       [](Sockets&, FakeTransport& n, SocketObject*) {
         // The pending attempt is completed first so the receive reaches a connected socket.
         n.post(kNetConnect);
         n.receiveFails = true;
         n.incoming = "x";
         n.post(kNetRead);
       },
       104},
  };
  for (const Case& c : cases) {
    net = FakeTransport{};
    c.prepare(net);
    SocketObject* s = newSocket();
    socketDirectConnect(s, text("10.0.0.9"), 9);  // an attempt under way, for the cases that go on from one
    takeLog();
    c.act(*this, net, s);
    Log log = takeLog();
    ASSERT_FALSE(log.empty()) << c.name;
    // rfind at position 0 checks that the last log entry begins with "Error <code> ".
    EXPECT_EQ(log.back().rfind("Error " + std::to_string(c.code) + " ", 0), 0u) << c.name << ": " << log.back();
    EXPECT_EQ(socketLastErrorCode(s), c.code) << c.name;
    EXPECT_EQ(socketPPPStatus(s), kStateIdle) << c.name;
    EXPECT_EQ(net.window(), nullptr) << c.name << ": the reset closes the window";
    unlockObject(&s->header);
  }
}

TEST_F(Sockets, AListeningSocketTakesOneClientAndKnowsItsAddress) {
  SocketObject* s = newSocket();
  s->port = 3230;
  SocketListen(s);
  // Listening leaves the state idle and runs no time-out; only an accepted client connects.
  EXPECT_EQ(socketPPPStatus(s), kStateIdle);
  EXPECT_EQ(net.lastPort, 3230);
  EXPECT_EQ(net.window()->events, kListenEvents);
  EXPECT_FALSE(net.window()->timer);
  const intptr_t listening = s->connection->socket();
  net.post(kNetAccept);
  EXPECT_EQ(takeLog(), Log{"Connected"});
  EXPECT_EQ(socketPPPStatus(s), kStateConnected);
  EXPECT_EQ(socketText(socketRemoteAddressGetter(s)), "192.168.1.7");
  // The listener was closed on accept, and the window now watches the accepted socket.
  EXPECT_EQ(net.closed, std::vector<intptr_t>{listening});
  EXPECT_EQ(net.window()->events, kClientEvents);
  s->connection->notify(listening, kNetAccept, 0);  // late, for the closed listener
  EXPECT_EQ(takeLog(), Log{});
  // Connected's bit was raised once and is cleared by the first read.
  EXPECT_EQ(socketGetEvents(s), int32_t(kEventConnected));
  EXPECT_EQ(socketGetEvents(s), 0);
  unlockObject(&s->header);

  SocketObject* out = connected();
  // An outgoing connection never sets a remote address.
  EXPECT_EQ(socketText(socketRemoteAddressGetter(out)), "");
  unlockObject(&out->header);
}

TEST_F(Sockets, PendingEventsAreDeliveredInTheirOrder) {
  SocketObject* s = connected();
  // write and lookahead raise flags without delivering. The failed receive then delivers them all,
  // Error before data and send, since Connected went out earlier; "y" is the one buffered byte.
  SocketWrite(s, text("x"));      // send complete, not delivered
  net.incoming = "y";
  socketText(socketLookahead(s));  // data, not delivered
  net.receiveFails = true;
  net.incoming = "z";
  net.post(kNetRead);
  EXPECT_EQ(takeLog(), (Log{"Error 104 state 5 buffered 1", "DataAvailable", "SendComplete"}));
  // Connected's bit remains because nothing took the events since connected().
  EXPECT_EQ(socketGetEvents(s), int32_t(kEventConnected | kEventData | kEventSent));
  unlockObject(&s->header);
}

TEST_F(Sockets, AnErrorHandlerThatReconnectsKeepsItsNewConnection) {
  SocketObject* s = connected();
  // Reconnecting advances the epoch, so fail skips its reset and the new attempt keeps its window,
  // timer and port.
  socketEvents().actions["Error"] = [&](SocketObject* o) { socketDirectConnect(o, text("10.0.0.2"), 81); };
  net.post(kNetClose);
  EXPECT_EQ(takeLog(), Log{"Error 102 state 1 buffered 0"});
  EXPECT_EQ(socketPPPStatus(s), kStateConnecting);
  ASSERT_NE(net.window(), nullptr);
  EXPECT_TRUE(net.window()->timer);
  EXPECT_EQ(net.lastPort, 81);
  socketEvents().actions.clear();
  net.post(kNetConnect);
  EXPECT_EQ(takeLog(), Log{"Connected"});
  unlockObject(&s->header);
}

TEST_F(Sockets, HandlersMayCloseOrReleaseTheSocket) {
  // Each handler ends the connection under the delivery that called it;
  // the sanitizers see any touch of what was freed.
  for (const char* event : {"Connected", "DataAvailable", "Error", "SendComplete"}) {
    // With release the handler unlocks the object; otherwise it closes the Socket. Either way, the
    // event that ran it must be the last one logged.
    for (bool release : {false, true}) {
      SocketObject* s = newSocket();
      socketDirectConnect(s, text("10.0.0.1"), 80);
      SocketWrite(s, text("w"));
      bool released = false;
      socketEvents().actions[event] = [&, release](SocketObject* o) {
        if (release) {
          unlockObject(&o->header);
          released = true;
        } else {
          socketClose(o);
        }
      };
      net.post(kNetConnect);
      net.post(kNetWrite);
      net.incoming = "abc";
      net.post(kNetRead);
      // A released Socket is gone, so no close is posted for it.
      if (!released) net.post(kNetClose);
      socketEvents().actions.clear();
      Log log = takeLog();
      ASSERT_FALSE(log.empty()) << event;
      EXPECT_EQ(log.back().substr(0, log.back().find(' ')), event) << event << (release ? " release" : " close");
      if (!released) {
        EXPECT_EQ(socketPPPStatus(s), kStateIdle);
        EXPECT_EQ(socketLastErrorCode(s), 0) << "closed: a fresh connection";
        unlockObject(&s->header);
      }
    }
  }
}

TEST_F(Sockets, AFailureInsideANotificationMayFreeTheSocket) {
  // The receive fails, the Error handler lets the Socket go, and the
  // notification that led there must not look at its connection again.
  for (bool release : {false, true}) {
    SocketObject* s = connected();
    socketEvents().actions["Error"] = [release](SocketObject* o) {
      if (release) {
        unlockObject(&o->header);
      } else {
        socketClose(o);
      }
    };
    net.receiveFails = true;
    net.incoming = "x";
    net.post(kNetRead);
    socketEvents().actions.clear();
    // buffered 0, because the failed receive added nothing.
    EXPECT_EQ(takeLog(), Log{"Error 104 state 5 buffered 0"});
    net.receiveFails = false;
    if (!release) unlockObject(&s->header);
  }
}

TEST_F(Sockets, CloseGivesAFreshConnectionAndKeepsTheLibrary) {
  SocketObject* s = connected();
  net.incoming = "abc";
  net.post(kNetRead);
  net.post(kNetClose);
  takeLog();
  EXPECT_EQ(socketLastErrorCode(s), kSocketLost);
  const Connection* before = s->connection;
  const uint32_t id = before->id();
  socketClose(s);
  // socketClose swaps in a new Connection, so nothing from the lost one carries over.
  EXPECT_NE(s->connection->id(), id);
  EXPECT_EQ(socketLastErrorCode(s), 0);
  EXPECT_EQ(socketPPPStatus(s), kStateIdle);
  EXPECT_EQ(socketText(SocketReadAll(s)), "");
  EXPECT_EQ(socketText(socketRemoteAddressGetter(s)), "");
  EXPECT_EQ(net.loads, 1) << "the library stays loaded across the swap";
  unlockObject(&s->header);
  EXPECT_FALSE(net.loaded) << "released with the last connection";
}

TEST_F(Sockets, AStaleCloseForAnOlderSocketIsIgnored) {
  SocketObject* s = connected();
  const intptr_t old = s->connection->socket();
  // The reconnect opens a new socket, so a close for the old one stops at notify's guard.
  socketDirectConnect(s, text("10.0.0.3"), 80);
  s->connection->notify(old, kNetClose, 0);
  EXPECT_EQ(takeLog(), Log{});
  EXPECT_EQ(socketPPPStatus(s), kStateConnecting);
  unlockObject(&s->header);
}

TEST_F(Sockets, LocalAddressIsTheHostsInDottedForm) {
  SocketObject* s = newSocket();
  EXPECT_EQ(socketText(socketLocalAddressGetter(s)), "127.0.0.1");
  // The fake's host value sets what the local address reports.
  net.host = 0xC0000205;
  EXPECT_EQ(socketText(socketLocalAddressGetter(s)), "192.0.2.5");
  unlockObject(&s->header);
}

TEST_F(Sockets, ANilSocketIsTheLanguagesException) {
  // Each nil call raises NilObjectException, and ReadAll still yields an empty string.
  EXPECT_EQ(socketText(SocketReadAll(nullptr)), "");
  socketPoll(nullptr);
  socketClose(nullptr);
  EXPECT_EQ(raised, (std::vector<std::string>{"NilObjectException", "NilObjectException", "NilObjectException"}));
}

TEST(ByteBuffer, KeepsBytesInOrderAcrossManyPieces) {
  ByteBuffer b;
  std::string expected, got;
  uint32_t seed = 1;
  for (int i = 0; i < 2000; ++i) {
    // A fixed linear congruential sequence keeps the run repeatable. Pieces are 0 to 299 bytes and
    // takes 0 to 399, often more than is buffered. Since seed >> 8 stays below 2^24, the int32_t
    // cast is never negative.
    seed = seed * 1103515245 + 12345;
    std::string piece(seed % 300, char('a' + i % 26));
    b.append(piece.data(), int32_t(piece.size()));
    expected += piece;
    STRING t = b.take(int32_t(seed >> 8) % 400);
    got.append(stringCView(t), size_t(stringLength(t)));
    stringUnlock(t);
  }
  // The remainder is taken last, so the joined takes must equal every appended piece in order.
  STRING rest = b.take(b.size());
  got.append(stringCView(rest), size_t(stringLength(rest)));
  stringUnlock(rest);
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace zvtest
