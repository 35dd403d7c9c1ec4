// A real FTP server on loopback for one test (testing/ftp_server.py over
// Debian's python3-pyftpdlib), started on a free port and killed when the
// object goes, whatever the test's outcome. It can stage faults (see the
// script): a refused STOR, a server that dies or stops answering mid-transfer,
// a full disk, a welcome cut into pieces, a login without a password.
#pragma once

#include <sys/types.h>

#include <string>

namespace zq {

struct FtpServerOptions {
  std::string root;  // host folder the user sees as "/"
  std::string user = "alice";
  std::string password = "secret";
  std::string fault;  // empty: none
  long long after = 0;  // bytes of a file before the fault strikes
  std::string log;      // file that gets every command line received; empty: none
};

class FtpTestServer {
 public:
  explicit FtpTestServer(const FtpServerOptions& options);
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  bool ready() const { return port_ > 0; }
  int port() const { return port_; }
  // Ends the server at once (SIGKILL).
  void kill();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace zq
