// The FTP upload: the archive goes straight to an FTP server while it is
// written, over one data connection, with no local copy.
//
// The dialogue: connect, welcome (220), USER (331), PASS (230), "cwd" into
// the folder, "dele" of an older archive of the same name, "TYPE I", then a
// data connection (PASV, or "port" with a local listening socket) for
// "STOR" + name, and the restore program's bytes. The body follows through
// sink(); finish() waits until every byte has gone, closes the data
// connection and requires the server's 2xx for the transfer. An archive of
// 4 GiB or more is renamed to its companion name ("rnfr"/"rnto") and the
// restore program is uploaded once more under the archive's name. No "QUIT"
// is sent; the control connection is simply closed.
//
// Every wait pumps the event loop, ends at once on Cancel and gives up after
// the time limit (three minutes); a time-out or a Cancel is always a
// failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/upload.h"
#include "core/event_loop.h"
#include "core/kelsockets.h"
#include "core/progress_view.h"

namespace zq {

// The FTP choices of the wizard's settings.
struct FtpTarget {
  std::u16string server;  // host name or dotted IPv4 address
  std::u16string port = u"21";
  std::u16string userName;
  std::u16string password;
  std::u16string folder;    // remote folder; empty: the login folder
  std::u16string fileName;  // the archive's name on the server
  bool passive = true;
};

inline constexpr std::chrono::milliseconds kFtpTimeLimit{180000};

// The text shown for settings that would break the command lines.
inline constexpr std::u16string_view kFtpLineBreakText =
    u"The FTP server, user name, password, folder and file name must not contain line breaks.";

// "where" + "/" (unless it ends in one or is empty) + name + " on " + server.
std::u16string ftpLocation(std::u16string_view folder, std::u16string_view fileName,
                           std::u16string_view server);

// The data port of a PASV reply: the fifth and sixth of the six numbers
// between the first "(" and the first ")"; -1 unless there are exactly six
// numbers from 0 to 255 (and the port is not 0).
int pasvPort(std::string_view reply);

// Splits complete replies off the text received on a control connection. A
// reply is one line, or, when its first line is "ddd-", every line up to
// the one that starts with the same code and a blank. Lines end in LF.
class FtpReplyReader {
 public:
  void add(std::string_view received) { buffer_ += received; }
  // The next complete reply (with its line ends) taken off the buffer, or
  // false when none is complete yet.
  bool next(std::string& reply);

 private:
  std::string buffer_;
};

class FtpUpload : public ArchiveUpload {
 public:
  FtpUpload(FtpTarget target, std::string stubPath, ProgressView& view,
            EventLoop& loop = currentEventLoop());
  ~FtpUpload() override;

  // How long each wait may last; tests shorten it.
  std::chrono::milliseconds timeLimit = kFtpTimeLimit;

  bool open(int64_t& stubSize) override;
  ByteSink& sink() override { return sink_; }
  bool finish(bool split) override;
  void close() override;
  std::u16string errorText() const override { return errorText_; }
  std::u16string location() const override;
  std::u16string companionLocation() const override;

 private:
  class DataSink : public ByteSink {
   public:
    explicit DataSink(FtpUpload& upload) : upload_(upload) {}
    bool write(const void* data, size_t count) override { return upload_.sendData(data, count); }

   private:
    FtpUpload& upload_;
  };
  enum class Wait { Ready, Failed, TimedOut, Cancelled };

  bool connect();
  bool openUpload();
  bool sendStub();
  bool endTransfer();
  bool sendData(const void* data, size_t count);
  // The text for a data connection that broke: the server's own words when
  // it says why, else "FTP server not responding.".
  void dataFailed(Wait wait);

  bool readReply(std::string& reply);
  bool sendLine(std::string_view line);
  Wait waitFor(int socket, const std::function<bool()>& ready, std::chrono::milliseconds interval);
  bool fail(std::u16string_view text);
  // Reads a reply and requires its first digit; else the server's words
  // (or "FTP server not responding." when it said nothing usable).
  bool expectReply(char first);

  std::string ansi(std::u16string_view text) const;
  void progress(int percent);

  FtpTarget target_;
  std::string stubPath_;
  ProgressView& view_;
  EventLoop& loop_;
  Tkelsockets sockets_;
  DataSink sink_{*this};
  FtpReplyReader replies_;
  int controlSocket_ = -1;
  int dataSocket_ = -1;
  int dataPort_ = 0;
  int64_t stubSize_ = 0;  // bytes of the restore program sent
  bool connected_ = false;
  std::u16string errorText_;
  std::vector<uint8_t> buffer_;
};

}  // namespace zq
