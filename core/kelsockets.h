// Tkelsockets: a small non-blocking TCP/IPv4 socket component for programs
// that do their work on one thread and wait by pumping the event loop.
//
// Sockets are plain integer handles. The component watches them on the event
// loop and turns readiness into per-socket flags (writable, readable, failed,
// closed) and optional events; callers keep the handles and test the flags in
// their own wait loops. Failures carry WinSock-style codes (10061 "Connection
// refused", 11001 "Host not found", ...) so every caller speaks one table.
//
// Writable follows the edge the callers expect: set once when a connection is
// made (or accepted), cleared when a send cannot take all its bytes, set
// again once those bytes have gone. Readable is set when data (or, on a
// listening socket, a connection) waits and cleared by every receive.
//
// Host names are looked up on a thread of their own; the answer comes back
// through the event loop, so the loop never blocks. Only IPv4 addresses
// count: a name with none fails as "Host not found".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/event_loop.h"

namespace zq {

class Tkelsockets;

// WinSock-style codes the component reports.
inline constexpr int kWsaWouldBlock = 10035;
inline constexpr int kWsaConnectionReset = 10054;
inline constexpr int kWsaConnectionRefused = 10061;
inline constexpr int kWsaHostNotFound = 11001;

// The message of a code; "Not a WinSock error" for any other number.
std::string winsockErrorText(int code);
// The code of a host errno value (ECONNREFUSED -> 10061); errors without a
// WinSock counterpart give 10000 + the errno value.
int winsockCodeFromErrno(int error);

// Resolves a host name to one IPv4 address (network byte order). Blocking;
// it runs on the look-up thread. False when the name has no IPv4 address.
using HostResolver = std::function<bool(const std::string& host, uint32_t& address)>;
HostResolver systemHostResolver();

using TDataAvailable = std::function<void(Tkelsockets& sender, int socket)>;
using TDataNeeded = std::function<void(Tkelsockets& sender, int socket)>;
using TSessionClosed = std::function<void(Tkelsockets& sender, int socket)>;
using TSessionAvailable = std::function<void(Tkelsockets& sender, int socket)>;
using TSessionConnected = std::function<void(Tkelsockets& sender, int socket)>;
using TErrorOccurred =
    std::function<void(Tkelsockets& sender, int socket, int error, const std::string& msg)>;

class Tkelsockets {
 public:
  explicit Tkelsockets(EventLoop& loop = currentEventLoop());
  // Releases every socket and look-up still known.
  ~Tkelsockets();
  Tkelsockets(const Tkelsockets&) = delete;
  Tkelsockets& operator=(const Tkelsockets&) = delete;

  // Events, all optional; each fires before the flags change.
  TDataAvailable OnDataAvailable;
  TDataNeeded OnDataNeeded;
  TSessionClosed OnSessionClosed;
  TSessionAvailable OnSessionAvailable;
  TSessionConnected OnSessionConnected;
  TErrorOccurred OnErrorOccurred;

  // Starts the component (again): forgets the sockets and look-ups of an
  // earlier start (releasing them) and takes the listen backlog.
  bool startup();
  bool initialised() const { return initialised_; }
  int backlog() const { return backlog_; }

  // A new stream socket (IPv4, TCP), non-blocking, with all flags false.
  bool createSocket(int& handle);
  // Starts a connection to a dotted IPv4 address or a host name; success
  // shows as writable, failure as failed.
  void connectSocket(int handle, const std::string& host, uint16_t port);
  // Binds to any local address; `port` 0 lets the system choose and comes
  // back as the bound port. 0 on success, -1 on failure.
  int bindPort(int handle, uint16_t& port);
  void listenSocket(int handle);
  // The next waiting connection as a new handle, or -1; `peerAddress` gets
  // the peer's dotted address.
  int acceptConnection(int listening, std::string& peerAddress);

  // Sends bytes. Returns `length` when the system took them all or kept what
  // it could not take yet as pending data (sent as soon as the socket can
  // take more; writable stays false until then), -2 when none could be taken
  // and all were kept pending, -1 on an error (failed is set). No byte is
  // ever dropped: bytes sent while others are pending join them in order.
  int sendBuffer(int handle, const void* data, int length);
  int sendText(int handle, std::string_view text);
  // One receive: bytes received, 0 or less when none. Clears readable.
  int receiveBuffer(int handle, void* buffer, int size);
  // Up to 4096 bytes as text; empty when nothing was received.
  std::string receiveText(int handle);

  // Sends pending bytes once more and shuts the sending direction; the
  // handle is released when the peer closes too. A socket that never
  // connected, a listening one or one that has failed is released at once.
  void closeSocket(int handle);

  // The flags; false for a handle the component does not know. A socket
  // whose peer closed or that failed stays known (failed, closed) until its
  // owner closes it, so a waiter always sees the failure.
  bool canWrite(int handle) const;
  bool canRead(int handle) const;
  bool hasFailed(int handle) const;
  bool isClosed(int handle) const;
  // Bytes of earlier sends still wait to go out.
  bool hasPending(int handle) const;
  // The dotted IPv4 address of the socket's local end; empty when unknown.
  std::string localAddress(int handle) const;

  // Replaces the resolver that look-ups run (tests).
  void setHostResolver(HostResolver resolver) { resolver_ = std::move(resolver); }

 private:
  enum class Phase { Idle, Resolving, Connecting, Connected, Listening, Failed };
  struct SocketState {
    int handle = -1;
    bool pending = false;
    std::vector<uint8_t> pendingData;
    bool writable = false;
    bool readable = false;
    bool failed = false;
    bool closed = false;
    // How the socket is watched.
    Phase phase = Phase::Idle;
    EventLoop::WatchId watch = 0;
    bool readPaused = false;    // readable is set and waits for a receive
    bool announceWrite = false;  // tell writable at the next chance (accepted sockets)
    bool closeRequested = false;
  };
  struct Mailbox;
  struct HostLookup {
    int socket = -1;
    int lookupHandle = 0;
    std::string host;
    uint16_t port = 0;
    std::string protocol = "tcp";
    std::shared_ptr<Mailbox> mailbox;
    EventLoop::WatchId watch = 0;
  };

  SocketState* findSocket(int handle);
  const SocketState* findSocket(int handle) const;
  SocketState& addSocket(int handle, Phase phase);
  void updateInterest(SocketState& s);
  void onReady(int handle, unsigned ready);
  void writeEvent(int handle);
  void readEvent(int handle);
  void closeEvent(int handle);
  void connectTo(int handle, uint32_t address, uint16_t port);
  void hostLookupDone(int lookupHandle);
  void raiseError(int handle, int code);
  void flushPending(SocketState& s);
  void release(int handle);
  void releaseAll();

  EventLoop& loop_;
  bool initialised_ = false;
  int backlog_ = 0;
  std::vector<std::unique_ptr<SocketState>> sockets_;
  std::vector<HostLookup> lookups_;
  int nextLookup_ = 1;
  HostResolver resolver_;
};

}  // namespace zq
