// The socket component against loopback sockets: connecting, listening and
// accepting, the flags, bytes that the system cannot take at once, a peer
// that goes away, host-name look-ups that must not stall the loop, and the
// error table.
#include "core/kelsockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace zq {
namespace {

using std::chrono::milliseconds;

class SocketsTest : public ::testing::Test {
 protected:
  SocketsTest() : scope_(loop_), sockets_(loop_) { EXPECT_TRUE(sockets_.startup()); }

  bool pumpUntil(const std::function<bool()>& done) {
    return loop_.runUntil(done, milliseconds(5000));
  }

  // A listening socket of the component on a free port.
  int listener(uint16_t& port) {
    int handle = -1;
    EXPECT_TRUE(sockets_.createSocket(handle));
    port = 0;
    EXPECT_EQ(sockets_.bindPort(handle, port), 0);
    EXPECT_NE(port, 0);
    sockets_.listenSocket(handle);
    return handle;
  }

  // A connected pair: the client end and the accepted end.
  void connectedPair(int& client, int& served) {
    uint16_t port = 0;
    const int listening = listener(port);
    ASSERT_TRUE(sockets_.createSocket(client));
    sockets_.connectSocket(client, "127.0.0.1", port);
    ASSERT_TRUE(pumpUntil([&] { return sockets_.canRead(listening); }));
    std::string peer;
    served = sockets_.acceptConnection(listening, peer);
    ASSERT_GE(served, 0);
    EXPECT_EQ(peer, "127.0.0.1");
    sockets_.closeSocket(listening);
    ASSERT_TRUE(pumpUntil([&] { return sockets_.canWrite(client) && sockets_.canWrite(served); }));
  }

  std::string receiveAll(int handle, size_t count) {
    std::string got;
    std::vector<char> buffer(1 << 16);
    pumpUntil([&] {
      while (sockets_.canRead(handle)) {
        const int n = sockets_.receiveBuffer(handle, buffer.data(), static_cast<int>(buffer.size()));
        if (n > 0) got.append(buffer.data(), static_cast<size_t>(n));
      }
      return got.size() >= count;
    });
    return got;
  }

  PollEventLoop loop_;
  ScopedEventLoop scope_;
  Tkelsockets sockets_;
};

TEST_F(SocketsTest, ConnectsListensAcceptsAndCarriesText) {
  std::vector<std::string> seen;
  sockets_.OnSessionConnected = [&](Tkelsockets&, int) { seen.push_back("connected"); };
  sockets_.OnSessionAvailable = [&](Tkelsockets&, int) { seen.push_back("available"); };
  int client = -1, served = -1;
  connectedPair(client, served);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"available", "connected"}));
  EXPECT_EQ(sockets_.localAddress(client), "127.0.0.1");

  EXPECT_EQ(sockets_.sendText(client, "220 ready\r\n"), 11);
  ASSERT_TRUE(pumpUntil([&] { return sockets_.canRead(served); }));
  EXPECT_EQ(sockets_.receiveText(served), "220 ready\r\n");
  EXPECT_FALSE(sockets_.canRead(served));  // cleared by the receive
  EXPECT_EQ(sockets_.receiveText(served), "");
  EXPECT_FALSE(sockets_.hasFailed(client));
}

TEST_F(SocketsTest, BytesTheSystemCannotTakeYetArePendingNeverDropped) {
  int client = -1, served = -1;
  connectedPair(client, served);
  // Far more than the socket buffers hold while nobody reads.
  std::string first(24 << 20, '\0');
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<char>(i * 7 + i / 4096);
  const std::string second = "and the rest";
  EXPECT_EQ(sockets_.sendBuffer(client, first.data(), static_cast<int>(first.size())),
            static_cast<int>(first.size()));
  EXPECT_TRUE(sockets_.hasPending(client));
  EXPECT_FALSE(sockets_.canWrite(client));
  // Sent while the first still waits: it queues behind it.
  EXPECT_EQ(sockets_.sendText(client, second), static_cast<int>(second.size()));

  const std::string got = receiveAll(served, first.size() + second.size());
  ASSERT_EQ(got.size(), first.size() + second.size());
  EXPECT_TRUE(got == first + second);
  EXPECT_TRUE(pumpUntil([&] { return sockets_.canWrite(client); }));
  EXPECT_FALSE(sockets_.hasPending(client));
}

TEST_F(SocketsTest, PeerThatClosesLeavesAFailedClosedSocketUntilItsOwnerLetsGo) {
  int client = -1, served = -1;
  connectedPair(client, served);
  std::vector<int> closed;
  sockets_.OnSessionClosed = [&](Tkelsockets&, int socket) { closed.push_back(socket); };
  sockets_.closeSocket(served);
  ASSERT_TRUE(pumpUntil([&] { return sockets_.hasFailed(client); }));
  EXPECT_TRUE(sockets_.isClosed(client));
  EXPECT_FALSE(sockets_.canWrite(client));
  EXPECT_EQ(sockets_.sendText(client, "late"), -1);
  sockets_.closeSocket(client);
  EXPECT_FALSE(sockets_.hasFailed(client));  // no longer known
  EXPECT_FALSE(closed.empty());
}

TEST_F(SocketsTest, ConnectionFailuresCarryTheirCodeAndText) {
  // A port nobody listens on: bound, then let go.
  uint16_t port = 0;
  {
    int probe = -1;
    ASSERT_TRUE(sockets_.createSocket(probe));
    ASSERT_EQ(sockets_.bindPort(probe, port), 0);
    sockets_.closeSocket(probe);
  }
  struct Case {
    std::string host;
    int code;
  };
  // "::1" is a name with only an IPv6 address: no IPv4 address, not found.
  const Case cases[] = {{"127.0.0.1", 10061}, {"::1", 11001},
                        {"", 11001}};
  for (const Case& c : cases) {
    std::vector<std::pair<int, std::string>> errors;
    sockets_.OnErrorOccurred = [&](Tkelsockets&, int, int code, const std::string& text) {
      errors.push_back({code, text});
    };
    int handle = -1;
    ASSERT_TRUE(sockets_.createSocket(handle));
    sockets_.connectSocket(handle, c.host, port);
    ASSERT_TRUE(pumpUntil([&] { return sockets_.hasFailed(handle); })) << c.host;
    EXPECT_FALSE(sockets_.canWrite(handle)) << c.host;
    ASSERT_EQ(errors.size(), 1u) << c.host;
    EXPECT_EQ(errors[0].first, c.code) << c.host;
    EXPECT_EQ(errors[0].second, winsockErrorText(c.code)) << c.host;
    sockets_.closeSocket(handle);
  }
}

TEST_F(SocketsTest, HostLookupNeverStallsTheLoop) {
  uint16_t port = 0;
  const int listening = listener(port);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  sockets_.setHostResolver([released](const std::string& host, uint32_t& address) {
    released.wait();  // a slow name server
    address = 0x0100007f;  // 127.0.0.1 in network order
    return host == "files.example";
  });
  int client = -1;
  ASSERT_TRUE(sockets_.createSocket(client));
  sockets_.connectSocket(client, "files.example", port);
  int ticks = 0;
  loop_.addTimer(milliseconds(1), [&] { ++ticks; }, true);
  ASSERT_TRUE(pumpUntil([&] { return ticks >= 20; }));  // the loop kept going
  EXPECT_FALSE(sockets_.canWrite(client));
  release.set_value();
  EXPECT_TRUE(pumpUntil([&] { return sockets_.canWrite(client); }));
  EXPECT_TRUE(pumpUntil([&] { return sockets_.canRead(listening); }));
}

TEST(WinsockErrorText, KnownAndUnknownCodes) {
  const std::pair<int, const char*> cases[] = {
      {10035, "Operation would block"},  {10054, "Connection reset by peer"},
      {10061, "Connection refused"},     {10069, "Disc quota exceeded"},
      {11001, "Host not found"},         {11004, "No Data"},
      {12345, "Not a WinSock error"},    {0, "Not a WinSock error"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(winsockErrorText(code), text) << code;
  EXPECT_EQ(winsockCodeFromErrno(ECONNREFUSED), 10061);
  EXPECT_EQ(winsockCodeFromErrno(ECONNRESET), 10054);
}

TEST(Tkelsockets, UnknownHandlesAndAnUnstartedComponentAnswerFalse) {
  PollEventLoop loop;
  Tkelsockets sockets(loop);
  int handle = 7;
  EXPECT_FALSE(sockets.createSocket(handle));
  EXPECT_EQ(handle, -1);
  ASSERT_TRUE(sockets.startup());
  EXPECT_GT(sockets.backlog(), 0);
  EXPECT_FALSE(sockets.canWrite(12345));
  EXPECT_FALSE(sockets.canRead(12345));
  EXPECT_FALSE(sockets.hasFailed(12345));
}

}  // namespace
}  // namespace zq
