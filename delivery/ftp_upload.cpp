#include "delivery/ftp_upload.h"

#include <cmath>

#include "archive/byte_io.h"
#include "core/strings.h"
#include "core/system_helpers.h"
#include "core/text.h"

namespace zq {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kReplyPoll{5};
constexpr milliseconds kCommandPoll{50};
constexpr size_t kBlockSize = 65536;

constexpr std::u16string_view kNotResponding = u"FTP server not responding.";

bool hasLineBreak(std::u16string_view text) {
  return text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos;
}

// The code followed by a blank, CR or LF anywhere in the reply.
bool containsCode(std::string_view reply, std::string_view code) {
  for (char after : {' ', '\r', '\n'}) {
    if (reply.find(std::string(code) + after) != std::string_view::npos) return true;
  }
  return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A reply as the user reads it: line ends as line feeds, none at the end.
std::u16string serverWords(std::string_view reply) {
  std::string text;
  for (char c : reply) {
    if (c != '\r') text += c;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return utf8ToWide(text);
}

// The port text as the edit holds it: decimal digits, 1 to 65535.
int portNumber(std::u16string_view text) {
  const std::string digits = wideToUtf8(trimText(text));
  if (digits.empty() || digits.size() > 5) return -1;
  int value = 0;
  for (char c : digits) {
    if (!isDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535 ? value : -1;
}

}  // namespace

std::u16string ftpLocation(std::u16string_view folder, std::u16string_view fileName,
                           std::u16string_view server) {
  std::u16string where(folder);
  if (!where.empty() && where.back() != u'/') where += u'/';
  return where + std::u16string(fileName) + u" on " + std::u16string(server);
}

int pasvPort(std::string_view reply) {
  const size_t open = reply.find('(');
  const size_t close = reply.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return -1;
  const std::string_view inside = reply.substr(open + 1, close - open - 1);
  std::vector<int> numbers;
  size_t start = 0;
  for (;;) {
    const size_t comma = inside.find(',', start);
    std::string_view part = inside.substr(start, comma == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.empty() || part.size() > 3) return -1;
    int value = 0;
    for (char c : part) {
      if (!isDigit(c)) return -1;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return -1;
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (numbers.size() != 6) return -1;
  const int port = numbers[4] * 256 + numbers[5];
  return port == 0 ? -1 : port;
}

bool FtpReplyReader::next(std::string& reply) {
  size_t end = buffer_.find('\n');
  if (end == std::string::npos) return false;
  const bool multiLine = end >= 4 && isDigit(buffer_[0]) && isDigit(buffer_[1]) &&
                         isDigit(buffer_[2]) && buffer_[3] == '-';
  if (multiLine) {
    const std::string_view code(buffer_.data(), 3);
    // The reply ends with the first later line that starts with the same
    // code and does not go on ("ddd " or just "ddd").
    for (;;) {
      const size_t start = end + 1;
      end = buffer_.find('\n', start);
      if (end == std::string::npos) return false;
      const std::string_view line(buffer_.data() + start, end - start);
      if (line.size() >= 3 && line.substr(0, 3) == code && (line.size() == 3 || line[3] != '-')) {
        break;
      }
    }
  }
  reply = buffer_.substr(0, end + 1);
  buffer_.erase(0, end + 1);
  return true;
}

FtpUpload::FtpUpload(FtpTarget target, std::string stubPath, ProgressView& view, EventLoop& loop)
    : target_(std::move(target)),
      stubPath_(std::move(stubPath)),
      view_(view),
      loop_(loop),
      sockets_(loop) {}

FtpUpload::~FtpUpload() = default;

std::string FtpUpload::ansi(std::u16string_view text) const { return wideToAnsi(text); }

void FtpUpload::progress(int percent) {
  view_.setProgressBar(percent);
  view_.pump();
}

bool FtpUpload::fail(std::u16string_view text) {
  errorText_ = std::u16string(text);
  return false;
}

FtpUpload::Wait FtpUpload::waitFor(int socket, const std::function<bool()>& ready,
                                   milliseconds interval) {
  const Clock::time_point deadline = Clock::now() + timeLimit;
  for (;;) {
    if (view_.cancelled()) return Wait::Cancelled;
    if (ready()) return Wait::Ready;
    if (sockets_.hasFailed(socket)) return Wait::Failed;
    if (Clock::now() >= deadline) return Wait::TimedOut;
    view_.pump();
    loop_.wait(interval);
  }
}

bool FtpUpload::readReply(std::string& reply) {
  reply.clear();
  for (;;) {
    if (replies_.next(reply)) return true;
    const Wait wait =
        waitFor(controlSocket_, [&] { return sockets_.canRead(controlSocket_); }, kReplyPoll);
    if (wait != Wait::Ready) return false;
    const std::string received = sockets_.receiveText(controlSocket_);
    replies_.add(received);
  }
}

bool FtpUpload::sendLine(std::string_view line) {
  const Wait wait =
      waitFor(controlSocket_, [&] { return sockets_.canWrite(controlSocket_); }, kCommandPoll);
  if (wait != Wait::Ready) return false;
  return sockets_.sendText(controlSocket_, line) != -1;
}

bool FtpUpload::expectReply(char first) {
  std::string reply;
  if (!readReply(reply)) return fail(kNotResponding);
  if (!reply.empty() && reply[0] == first) return true;
  if (!reply.empty() && (reply[0] == '4' || reply[0] == '5')) return fail(serverWords(reply));
  return fail(kNotResponding);
}

bool FtpUpload::open(int64_t& stubSize) {
  errorText_.clear();
  // A line break would end a command early and smuggle in another.
  for (const std::u16string* text : {&target_.server, &target_.userName, &target_.password,
                                     &target_.folder, &target_.fileName}) {
    if (hasLineBreak(*text)) return fail(kFtpLineBreakText);
  }
  if (!connect()) return false;
  if (!openUpload()) return false;
  const Wait wait =
      waitFor(dataSocket_, [&] { return sockets_.canWrite(dataSocket_); }, kReplyPoll);
  if (wait != Wait::Ready) {
    dataFailed(wait);
    return false;
  }
  stubSize = stubSize_;
  return true;
}

bool FtpUpload::connect() {
  sockets_.startup();
  view_.setProgressText(u"Connecting to FTP server (" + target_.server + u")...");
  progress(0);
  const std::u16string cannotConnect = u"Unable to connect to FTP server: " + target_.server;
  const int port = portNumber(target_.port);
  if (!sockets_.createSocket(controlSocket_) || port < 0) return fail(cannotConnect);
  connected_ = true;
  sockets_.connectSocket(controlSocket_, wideToUtf8(target_.server), static_cast<uint16_t>(port));
  if (waitFor(controlSocket_, [&] { return sockets_.canWrite(controlSocket_); }, kCommandPoll) !=
      Wait::Ready) {
    return fail(cannotConnect);
  }
  progress(20);

  // Reads replies until one holds the code; each must start with `first`.
  auto await = [&](std::string_view code, char first, std::u16string_view failure) {
    std::string reply;
    while (!(reply.starts_with('5') || containsCode(reply, code))) {
      if (!readReply(reply) || !reply.starts_with(first)) return fail(failure);
    }
    return true;
  };
  if (!await("220", '2', u"FTP server did not send welcome message.")) return false;
  if (!sendLine("USER " + ansi(target_.userName) + "\r\n")) {
    return fail(u"Unable to send to FTP server.");
  }
  progress(30);
  // A server that lets the user in without a password answers 230 here.
  if (!await("331", '3', u"Unable to log in to FTP server.")) return false;
  sendLine("PASS " + ansi(target_.password) + "\r\n");
  if (!await("230", '2', u"FTP Server responded: Bad username or password.")) return false;
  progress(50);

  if (!target_.folder.empty()) {
    const std::u16string denied = u"Access denied or folder does not exist: " + target_.folder;
    std::string reply;
    if (!sendLine("cwd " + ansi(target_.folder) + "\r\n") || !readReply(reply) ||
        !reply.starts_with('2')) {
      return fail(denied);
    }
  }
  progress(55);
  std::string reply;
  // An older archive of the same name goes first; a missing one is no error.
  if (!sendLine("dele " + ansi(target_.fileName) + "\r\n") || !readReply(reply)) {
    return fail(kNotResponding);
  }
  progress(60);
  if (!sendLine("TYPE I\r\n") || !readReply(reply)) return fail(kNotResponding);
  if (reply.starts_with('5')) return fail(u"Unable to set transfer mode to binary.");
  return true;
}

bool FtpUpload::openUpload() {
  progress(0);
  view_.setProgressText(u"Sending archive information...");
  view_.pump();
  if (!sockets_.createSocket(dataSocket_)) {
    return fail(target_.passive ? u"Unable to connect to FTP server."
                                : u"Unable to bind a data port for data connection.");
  }
  std::string reply;
  if (target_.passive) {
    if (!sendLine("PASV\r\n") || !readReply(reply)) return fail(u"FTP server not responding");
    if (reply.starts_with('5')) return fail(u"Unable to invoke PASV mode.");
    dataPort_ = pasvPort(reply);
    if (dataPort_ < 0) return fail(u"Unable to invoke PASV mode.");
  } else {
    std::string address = sockets_.localAddress(controlSocket_);
    for (char& c : address) {
      if (c == '.') c = ',';
    }
    uint16_t port = 0;
    if (address.empty() || sockets_.bindPort(dataSocket_, port) != 0) {
      return fail(u"Unable to bind a data port for data connection.");
    }
    dataPort_ = port;
    // Listening before the server hears the port: it may connect at once.
    sockets_.listenSocket(dataSocket_);
    if (sockets_.hasFailed(dataSocket_)) {
      return fail(u"Unable to bind a data port for data connection.");
    }
    const std::string line = "port " + address + "," + std::to_string(dataPort_ / 256) + "," +
                             std::to_string(dataPort_ % 256) + "\r\n";
    if (!sendLine(line) || !readReply(reply)) return fail(u"FTP server not responding");
    if (reply.starts_with('5') || reply.starts_with('4')) {
      return fail(u"Server isn't allowing a data connection.");
    }
  }
  if (!sendLine("STOR " + ansi(target_.fileName) + "\r\n")) return fail(kNotResponding);

  if (target_.passive) {
    sockets_.connectSocket(dataSocket_, wideToUtf8(target_.server),
                           static_cast<uint16_t>(dataPort_));
    if (waitFor(dataSocket_, [&] { return sockets_.canWrite(dataSocket_); }, kCommandPoll) !=
        Wait::Ready) {
      return fail(u"Unable to connect to FTP server.");
    }
  } else {
    constexpr std::u16string_view kNoData = u"Data connection failed. (try PASV mode!)";
    const int listening = dataSocket_;
    if (waitFor(listening, [&] { return sockets_.canRead(listening); }, kCommandPoll) !=
        Wait::Ready) {
      return fail(kNoData);
    }
    std::string peer;
    const int accepted = sockets_.acceptConnection(listening, peer);
    const bool failed = accepted < 0 || sockets_.hasFailed(listening);
    sockets_.closeSocket(listening);
    if (failed) {
      if (accepted >= 0) sockets_.closeSocket(accepted);
      dataSocket_ = -1;
      return fail(kNoData);
    }
    dataSocket_ = accepted;
  }

  if (!readReply(reply)) return fail(kNotResponding);
  if (reply.starts_with('5') || reply.starts_with('4')) return fail(serverWords(reply));
  return sendStub();
}

bool FtpUpload::sendStub() {
  HostFileSource stub;
  std::string why;
  if (!stub.open(stubPath_, &why)) return fail(u"Could not open stub.dat in program directory.");
  const int64_t size = stub.size();
  stubSize_ = 0;
  buffer_.resize(kBlockSize + 1);
  uint64_t position = 0;
  while (size < 0 || position < static_cast<uint64_t>(size)) {
    const size_t n = stub.readAt(position, buffer_.data(), kBlockSize);
    if (n == 0) {
      if (size < 0) break;
      return fail(u"Cant read from stub.dat file.");
    }
    if (!sendData(buffer_.data(), n)) return false;
    position += n;
    stubSize_ = static_cast<int64_t>(position);
    if (size > 0) {
      progress(static_cast<int>(std::lround(100.0 * static_cast<double>(position) /
                                            static_cast<double>(size))));
    }
  }
  return true;
}

bool FtpUpload::sendData(const void* data, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    const Wait wait =
        waitFor(dataSocket_, [&] { return sockets_.canWrite(dataSocket_); }, kReplyPoll);
    if (wait != Wait::Ready) {
      dataFailed(wait);
      return false;
    }
    const int piece = static_cast<int>(std::min<size_t>(count, 1 << 30));
    if (sockets_.sendBuffer(dataSocket_, bytes, piece) == -1) {
      dataFailed(Wait::Failed);
      return false;
    }
    bytes += piece;
    count -= static_cast<size_t>(piece);
  }
  return true;
}

void FtpUpload::dataFailed(Wait wait) {
  if (wait == Wait::Cancelled) {
    errorText_.clear();
    return;
  }
  errorText_ = std::u16string(kNotResponding);
  if (wait != Wait::Failed) return;
  // A server that gave up on the transfer usually says why (a full disk, a
  // refused file); one that went away says nothing.
  std::string reply;
  if (readReply(reply) && (reply.starts_with('4') || reply.starts_with('5'))) {
    errorText_ = serverWords(reply);
  }
}

// Waits until every byte has gone, closes the data connection and requires
// the server's word that the file arrived whole.
bool FtpUpload::endTransfer() {
  const Wait wait =
      waitFor(dataSocket_, [&] { return !sockets_.hasPending(dataSocket_); }, kReplyPoll);
  if (wait != Wait::Ready) {
    dataFailed(wait);
    return false;
  }
  sockets_.closeSocket(dataSocket_);
  dataSocket_ = -1;
  return expectReply('2');
}

bool FtpUpload::finish(bool split) {
  if (!endTransfer()) return false;
  if (!split) return true;
  // The uploaded body takes the companion's name and the archive's name
  // gets the restore program alone.
  const std::u16string companion =
      target_.fileName.substr(0, target_.fileName.size() >= 4 ? target_.fileName.size() - 4 : 0) +
      u"Data.dat";
  if (!sendLine("rnfr " + ansi(target_.fileName) + "\r\n")) return fail(kNotResponding);
  if (!expectReply('3')) return false;
  if (!sendLine("rnto " + ansi(companion) + "\r\n")) return fail(kNotResponding);
  if (!expectReply('2')) return false;
  if (!openUpload()) return false;
  return endTransfer();
}

void FtpUpload::close() {
  if (dataSocket_ >= 0) sockets_.closeSocket(dataSocket_);
  dataSocket_ = -1;
  if (connected_) sockets_.closeSocket(controlSocket_);
  connected_ = false;
}

std::u16string FtpUpload::location() const {
  return ftpLocation(target_.folder, target_.fileName, target_.server);
}

std::u16string FtpUpload::companionLocation() const {
  const std::u16string& name = target_.fileName;
  return ftpLocation(target_.folder, name.substr(0, name.size() >= 4 ? name.size() - 4 : 0) +
                                         u"Data.dat",
                     target_.server);
}

}  // namespace zq
