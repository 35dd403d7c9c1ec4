#include "core/kelsockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace zq {

std::string winsockErrorText(int code) {
  switch (code) {
    case 10004: return "Interrupted system call";
    case 10009: return "Bad file number";
    case 10013: return "Permission denied";
    case 10014: return "Bad address";
    case 10022: return "Invalid argument";
    case 10024: return "Too many open files";
    case 10035: return "Operation would block";
    case 10036: return "Operation now in progress";
    case 10037: return "Operation already in progress";
    case 10038: return "Socket operation on non-socket";
    case 10039: return "Destination address required";
    case 10040: return "Message too long";
    case 10041: return "Protocol wrong type for socket";
    case 10042: return "Protocol not available";
    case 10043: return "Protocol not supported";
    case 10044: return "Socket type not supported";
    case 10045: return "Operation not supported on socket";
    case 10046: return "Protocol family not supported";
    case 10047: return "Address family not supported by protocol family";
    case 10048: return "Address already in use";
    case 10049: return "Can't assign requested address";
    case 10050: return "Network is down";
    case 10051: return "Network is unreachable";
    case 10052: return "Network dropped connection on reset";
    case 10053: return "Software caused connection abort";
    case 10054: return "Connection reset by peer";
    case 10055: return "No buffer space available";
    case 10056: return "Socket is already connected";
    case 10057: return "Socket is not connected";
    case 10058: return "Can't send after socket shutdown";
    case 10059: return "Too many references: can't splice";
    case 10060: return "Connection timed out";
    case 10061: return "Connection refused";
    case 10062: return "Too many levels of symbolic links";
    case 10063: return "File name too long";
    case 10064: return "Host is down";
    case 10065: return "No route to host";
    case 10066: return "Directory not empty";
    case 10067: return "Too many processes";
    case 10068: return "Too many users";
    case 10069: return "Disc quota exceeded";
    case 10070: return "Stale NFS file handle";
    case 10071: return "Too many levels of remote in path";
    case 10091: return "Network sub-system is unusable";
    case 10092: return "WinSock DLL cannot support this application";
    case 10093: return "WinSock not initialized";
    case 11001: return "Host not found";
    case 11002: return "Non-authoritative host not found";
    case 11003: return "Non-recoverable error";
    case 11004: return "No Data";
    default: return "Not a WinSock error";
  }
}

int winsockCodeFromErrno(int error) {
  struct Pair {
    int error;
    int code;
  };
  static constexpr Pair kPairs[] = {
      {EINTR, 10004},        {EBADF, 10009},           {EACCES, 10013},
      {EPERM, 10013},        {EFAULT, 10014},          {EINVAL, 10022},
      {EMFILE, 10024},       {EAGAIN, 10035},          {EINPROGRESS, 10036},
      {EALREADY, 10037},     {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},
      {EMSGSIZE, 10040},     {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},
      {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},
      {EPFNOSUPPORT, 10046}, {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},       {ENETUNREACH, 10051},
      {ENETRESET, 10052},    {ECONNABORTED, 10053},    {EPIPE, 10053},
      {ECONNRESET, 10054},   {ENOBUFS, 10055},         {EISCONN, 10056},
      {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},
      {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},    {ELOOP, 10062},
      {ENAMETOOLONG, 10063}, {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
      {ENOTEMPTY, 10066},    {EUSERS, 10068},          {EDQUOT, 10069},
      {ESTALE, 10070},       {EREMOTE, 10071},
  };
  for (const Pair& p : kPairs) {
    if (p.error == error) return p.code;
  }
  return 10000 + error;
}

HostResolver systemHostResolver() {
  return [](const std::string& host, uint32_t& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    bool ok = false;
    for (addrinfo* a = found; a != nullptr && !ok; a = a->ai_next) {
      if (a->ai_family != AF_INET) continue;
      address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
      ok = true;
    }
    ::freeaddrinfo(found);
    return ok;
  };
}

// Where a look-up thread leaves its answer. The thread and the component
// share it; the pipe wakes the event loop, so the thread never touches the
// loop or the component, which may be gone by the time it finishes.
struct Tkelsockets::Mailbox {
  std::mutex mutex;
  bool found = false;
  uint32_t address = 0;
  int pipeRead = -1;
  int pipeWrite = -1;
  ~Mailbox() {
    if (pipeRead >= 0) ::close(pipeRead);
    if (pipeWrite >= 0) ::close(pipeWrite);
  }
};

Tkelsockets::Tkelsockets(EventLoop& loop) : loop_(loop), resolver_(systemHostResolver()) {}

Tkelsockets::~Tkelsockets() { releaseAll(); }

void Tkelsockets::releaseAll() {
  while (!sockets_.empty()) release(sockets_.front()->handle);
  for (HostLookup& lookup : lookups_) loop_.unwatch(lookup.watch);
  lookups_.clear();
}

bool Tkelsockets::startup() {
  releaseAll();
  backlog_ = SOMAXCONN;
  initialised_ = true;
  return true;
}

Tkelsockets::SocketState* Tkelsockets::findSocket(int handle) {
  if (!initialised_) return nullptr;
  for (auto& s : sockets_) {
    if (s->handle == handle) return s.get();
  }
  return nullptr;
}

const Tkelsockets::SocketState* Tkelsockets::findSocket(int handle) const {
  return const_cast<Tkelsockets*>(this)->findSocket(handle);
}

Tkelsockets::SocketState& Tkelsockets::addSocket(int handle, Phase phase) {
  auto state = std::make_unique<SocketState>();
  state->handle = handle;
  state->phase = phase;
  state->watch = loop_.watch(handle, 0, [this, handle](unsigned ready) { onReady(handle, ready); });
  sockets_.push_back(std::move(state));
  SocketState& s = *sockets_.back();
  updateInterest(s);
  return s;
}

// What the loop watches for: nothing before a connection is under way (an
// idle socket polls as hung up), the connection's completion, pending bytes
// or a first writable notice, and incoming data unless a receive is awaited.
void Tkelsockets::updateInterest(SocketState& s) {
  unsigned interest = 0;
  switch (s.phase) {
    case Phase::Idle:
    case Phase::Resolving:
    case Phase::Failed:
      break;
    case Phase::Connecting:
      interest = EventLoop::kWritable;
      break;
    case Phase::Connected:
    case Phase::Listening:
      if (!s.readPaused) interest |= EventLoop::kReadable;
      if (s.pending || s.announceWrite) interest |= EventLoop::kWritable;
      break;
  }
  loop_.setInterest(s.watch, interest);
}

bool Tkelsockets::createSocket(int& handle) {
  handle = -1;
  if (!initialised_) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return false;
  addSocket(fd, Phase::Idle);
  handle = fd;
  return true;
}

void Tkelsockets::connectTo(int handle, uint32_t address, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = address;
  if (::connect(handle, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 &&
      errno != EINPROGRESS) {
    raiseError(handle, winsockCodeFromErrno(errno));
    return;
  }
  // Done at once or under way: the loop reports the outcome either way.
  if (SocketState* s = findSocket(handle)) {
    s->phase = Phase::Connecting;
    updateInterest(*s);
  }
}

void Tkelsockets::connectSocket(int handle, const std::string& host, uint16_t port) {
  in_addr dotted{};
  if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    connectTo(handle, dotted.s_addr, port);
    return;
  }
  auto mailbox = std::make_shared<Mailbox>();
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    raiseError(handle, winsockCodeFromErrno(errno));
    return;
  }
  mailbox->pipeRead = fds[0];
  mailbox->pipeWrite = fds[1];
  HostLookup lookup;
  lookup.socket = handle;
  lookup.lookupHandle = nextLookup_++;
  lookup.host = host.substr(0, 255);
  lookup.port = port;
  lookup.mailbox = mailbox;
  const int id = lookup.lookupHandle;
  lookup.watch = loop_.watch(mailbox->pipeRead, EventLoop::kReadable,
                             [this, id](unsigned) { hostLookupDone(id); });
  lookups_.push_back(std::move(lookup));
  if (SocketState* s = findSocket(handle)) {
    s->phase = Phase::Resolving;
    updateInterest(*s);
  }
  std::thread([mailbox, host = lookups_.back().host, resolver = resolver_] {
    uint32_t address = 0;
    const bool found = resolver && resolver(host, address);
    {
      std::lock_guard<std::mutex> lock(mailbox->mutex);
      mailbox->found = found;
      mailbox->address = address;
    }
    const char byte = 1;
    if (::write(mailbox->pipeWrite, &byte, 1) < 0) {
    }
  }).detach();
}

void Tkelsockets::hostLookupDone(int lookupHandle) {
  auto it = std::find_if(lookups_.begin(), lookups_.end(),
                         [&](const HostLookup& l) { return l.lookupHandle == lookupHandle; });
  if (it == lookups_.end()) return;
  const HostLookup lookup = std::move(*it);
  lookups_.erase(it);
  loop_.unwatch(lookup.watch);
  bool found;
  uint32_t address;
  {
    std::lock_guard<std::mutex> lock(lookup.mailbox->mutex);
    found = lookup.mailbox->found;
    address = lookup.mailbox->address;
  }
  if (!found) {
    raiseError(lookup.socket, kWsaHostNotFound);
    return;
  }
  connectTo(lookup.socket, address, lookup.port);
}

void Tkelsockets::onReady(int handle, unsigned ready) {
  SocketState* s = findSocket(handle);
  if (!s) return;
  switch (s->phase) {
    case Phase::Connecting: {
      int error = 0;
      socklen_t size = sizeof error;
      if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
      if (error != 0) {
        raiseError(handle, winsockCodeFromErrno(error));
        return;
      }
      if (!(ready & EventLoop::kWritable)) return;
      s->phase = Phase::Connected;
      if (OnSessionConnected) OnSessionConnected(*this, handle);
      writeEvent(handle);
      return;
    }
    case Phase::Listening:
      if (ready & EventLoop::kReadable) {
        if (OnSessionAvailable) OnSessionAvailable(*this, handle);
        if ((s = findSocket(handle)) != nullptr) {
          s->readable = true;
          s->readPaused = true;
          updateInterest(*s);
        }
      }
      return;
    case Phase::Connected:
      if (ready & EventLoop::kWritable) writeEvent(handle);
      if (ready & (EventLoop::kReadable | EventLoop::kFailed)) readEvent(handle);
      return;
    default:
      return;
  }
}

void Tkelsockets::flushPending(SocketState& s) {
  const ssize_t n =
      ::send(s.handle, s.pendingData.data(), s.pendingData.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK) raiseError(s.handle, winsockCodeFromErrno(errno));
    return;
  }
  // What the system did not take stays pending, in order, for the next turn.
  s.pendingData.erase(s.pendingData.begin(), s.pendingData.begin() + n);
  if (s.pendingData.empty()) s.pending = false;
}

void Tkelsockets::writeEvent(int handle) {
  if (OnDataNeeded) OnDataNeeded(*this, handle);
  SocketState* s = findSocket(handle);
  if (!s) return;
  s->announceWrite = false;
  if (s->pending) flushPending(*s);
  if ((s = findSocket(handle)) == nullptr || s->failed) return;
  s->writable = !s->pending;
  updateInterest(*s);
}

void Tkelsockets::readEvent(int handle) {
  // A look without taking: data waiting, the peer's end of stream, or an error.
  char byte;
  const ssize_t n = ::recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) {
    if (OnDataAvailable) OnDataAvailable(*this, handle);
    if (SocketState* s = findSocket(handle)) {
      s->readable = true;
      s->readPaused = true;
      updateInterest(*s);
    }
    return;
  }
  if (n == 0) {
    closeEvent(handle);
    return;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
  raiseError(handle, winsockCodeFromErrno(errno));
}

void Tkelsockets::closeEvent(int handle) {
  if (OnSessionClosed) OnSessionClosed(*this, handle);
  SocketState* s = findSocket(handle);
  if (!s) return;
  if (s->closeRequested) {
    release(handle);
    return;
  }
  s->failed = true;
  s->closed = true;
  s->writable = false;
  s->phase = Phase::Failed;
  updateInterest(*s);
}

void Tkelsockets::raiseError(int handle, int code) {
  const std::string text = winsockErrorText(code);
  if (SocketState* s = findSocket(handle)) {
    s->failed = true;
    if (code == kWsaConnectionReset) s->closed = true;
    s->writable = false;
    s->phase = Phase::Failed;
    updateInterest(*s);
  }
  if (OnErrorOccurred) OnErrorOccurred(*this, handle, code, text);
  // Its owner has already let it go: nobody will ask about it again.
  if (SocketState* s = findSocket(handle); s && s->closeRequested) release(handle);
}

int Tkelsockets::bindPort(int handle, uint16_t& port) {
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  const int result = ::bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local);
  sockaddr_in bound{};
  socklen_t size = sizeof bound;
  if (::getsockname(handle, reinterpret_cast<sockaddr*>(&bound), &size) == 0) {
    port = ntohs(bound.sin_port);
  }
  return result == 0 ? 0 : -1;
}

void Tkelsockets::listenSocket(int handle) {
  if (::listen(handle, backlog_) != 0) {
    raiseError(handle, winsockCodeFromErrno(errno));
    return;
  }
  if (SocketState* s = findSocket(handle)) {
    s->phase = Phase::Listening;
    updateInterest(*s);
  }
}

int Tkelsockets::acceptConnection(int listening, std::string& peerAddress) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const int fd = ::accept4(listening, reinterpret_cast<sockaddr*>(&peer), &size,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (SocketState* s = findSocket(listening)) {
    s->readable = false;
    s->readPaused = false;
    if (s->phase == Phase::Listening) updateInterest(*s);
  }
  if (fd < 0) {
    raiseError(listening, winsockCodeFromErrno(errno));
    return -1;
  }
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
  peerAddress = text;
  if (initialised_) {
    SocketState& s = addSocket(fd, Phase::Connected);
    s.announceWrite = true;
    updateInterest(s);
  }
  return fd;
}

int Tkelsockets::sendBuffer(int handle, const void* data, int length) {
  if (length < 0) return -1;
  SocketState* s = findSocket(handle);
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (s && s->failed) return -1;
  if (s && s->pending) {
    // Earlier bytes still wait: these go after them, never before.
    s->pendingData.insert(s->pendingData.end(), bytes, bytes + length);
    s->writable = false;
    return length;
  }
  const ssize_t n = ::send(handle, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n == length) return length;
  if (n >= 0) {
    if (!s) return static_cast<int>(n);
    s->pending = true;
    s->pendingData.assign(bytes + n, bytes + length);
    s->writable = false;
    updateInterest(*s);
    return length;
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    if (s) {
      s->pending = true;
      s->pendingData.assign(bytes, bytes + length);
      s->writable = false;
      updateInterest(*s);
    }
    return -2;
  }
  if (s) {
    s->failed = true;
    s->writable = false;
    s->phase = Phase::Failed;
    updateInterest(*s);
  }
  return -1;
}

int Tkelsockets::sendText(int handle, std::string_view text) {
  return sendBuffer(handle, text.data(), static_cast<int>(text.size()));
}

int Tkelsockets::receiveBuffer(int handle, void* buffer, int size) {
  const ssize_t n = ::recv(handle, buffer, static_cast<size_t>(std::max(size, 0)), MSG_DONTWAIT);
  if (SocketState* s = findSocket(handle)) {
    s->readable = false;
    s->readPaused = false;
    updateInterest(*s);
  }
  return static_cast<int>(n);
}

std::string Tkelsockets::receiveText(int handle) {
  char buffer[4097];
  const int n = receiveBuffer(handle, buffer, 4096);
  return n < 1 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

void Tkelsockets::closeSocket(int handle) {
  linger off{};
  ::setsockopt(handle, SOL_SOCKET, SO_LINGER, &off, sizeof off);
  SocketState* s = findSocket(handle);
  if (!s) {
    ::shutdown(handle, SHUT_WR);
    return;
  }
  if (s->phase != Phase::Connected) {
    release(handle);
    return;
  }
  if (s->pending) flushPending(*s);
  if ((s = findSocket(handle)) == nullptr) return;
  if (s->phase != Phase::Connected) {
    release(handle);
    return;
  }
  ::shutdown(handle, SHUT_WR);
  s->closeRequested = true;
  s->readPaused = false;
  updateInterest(*s);
}

void Tkelsockets::release(int handle) {
  auto it = std::find_if(sockets_.begin(), sockets_.end(),
                         [&](const auto& s) { return s->handle == handle; });
  if (it == sockets_.end()) return;
  loop_.unwatch((*it)->watch);
  ::close(handle);
  sockets_.erase(it);
  // A look-up still running for this handle must not connect a new socket
  // that happens to get the same number.
  std::erase_if(lookups_, [&](const HostLookup& l) {
    if (l.socket != handle) return false;
    loop_.unwatch(l.watch);
    return true;
  });
}

bool Tkelsockets::canWrite(int handle) const {
  const SocketState* s = findSocket(handle);
  return s && s->writable;
}

bool Tkelsockets::canRead(int handle) const {
  const SocketState* s = findSocket(handle);
  return s && s->readable;
}

bool Tkelsockets::hasFailed(int handle) const {
  const SocketState* s = findSocket(handle);
  return s && s->failed;
}

bool Tkelsockets::isClosed(int handle) const {
  const SocketState* s = findSocket(handle);
  return s && s->closed;
}

bool Tkelsockets::hasPending(int handle) const {
  const SocketState* s = findSocket(handle);
  return s && s->pending;
}

std::string Tkelsockets::localAddress(int handle) const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  if (::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
      local.sin_family != AF_INET) {
    return {};
  }
  char text[INET_ADDRSTRLEN] = {};
  if (!::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text)) return {};
  return text;
}

}  // namespace zq
