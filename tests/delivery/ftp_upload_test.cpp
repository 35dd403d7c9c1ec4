// The FTP upload: reading the server's replies, and whole unattended runs
// against a real FTP server on loopback (passive and active), with the
// faults a server can have: wrong password, missing folder, refused file,
// a server that dies or stops answering mid-transfer, a full disk, Cancel.
#include "delivery/ftp_upload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "archive/backup_run.h"
#include "testing/ftp_test_server.h"
#include "testing/recording_view.h"
#include "testing/run_program.h"
#include "tests/archive/backup_test_support.h"
#include "wizard/auto_run.h"
#include "wizard/build_edition.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::readHost;
using testing::writeHost;

TEST(FtpReplies, PasvPortTakesSixNumbersOrNone) {
  const std::pair<const char*, int> cases[] = {
      {"227 Entering Passive Mode (10,0,0,5,19,137)\r\n", 5001},
      {"227 Entering passive mode (127,0,0,1,195,80).\r\n", 50000},
      {"227 ( 1, 2, 3, 4, 0, 21 )\r\n", 21},
      {"227 Entering Passive Mode (10,0,0,5,19)\r\n", -1},
      {"227 Entering Passive Mode (10,0,0,5,19,137,1)\r\n", -1},
      {"227 Entering Passive Mode (10,0,0,5,300,1)\r\n", -1},
      {"227 Entering Passive Mode (10,0,0,5,-1,1)\r\n", -1},
      {"227 Entering Passive Mode (10,0,0,5,,1)\r\n", -1},
      {"227 Entering Passive Mode (10,0,0,5,0,0)\r\n", -1},
      {"227 Entering Passive Mode 10,0,0,5,19,137\r\n", -1},
      {"227 Entering Passive Mode )10,0,0,5,19,137(\r\n", -1},
  };
  for (const auto& [reply, port] : cases) EXPECT_EQ(pasvPort(reply), port) << reply;
}

TEST(FtpReplies, ReaderFindsWholeRepliesHoweverThePacketsFall) {
  struct Case {
    std::vector<std::string> packets;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {{"220 ready\r\n"}, {"220 ready\r\n"}},
      {{"220-Welcome\r\n220-more\r\n220 ready\r\n"}, {"220-Welcome\r\n220-more\r\n220 ready\r\n"}},
      {{"220-Wel", "come\r\n22", "0 rea", "dy\r\n"}, {"220-Welcome\r\n220 ready\r\n"}},
      // A line inside that starts with another code does not end it.
      {{"250-first\r\n 200 inside\r\n200 other\r\n250\r\n"},
       {"250-first\r\n 200 inside\r\n200 other\r\n250\r\n"}},
      {{"150 Opening\r\n226 Done\r\n"}, {"150 Opening\r\n", "226 Done\r\n"}},
      {{"331 Need password\r\n230"}, {"331 Need password\r\n"}},
  };
  for (const Case& c : cases) {
    FtpReplyReader reader;
    std::vector<std::string> got;
    std::string reply;
    for (const std::string& packet : c.packets) {
      reader.add(packet);
      while (reader.next(reply)) got.push_back(reply);
    }
    EXPECT_EQ(got, c.replies) << c.packets.front();
  }
}

TEST(FtpReplies, LocationNamesFolderFileAndServer) {
  EXPECT_EQ(ftpLocation(u"", u"Home.exe", u"ftp.example"), u"Home.exe on ftp.example");
  EXPECT_EQ(ftpLocation(u"backups", u"Home.exe", u"10.0.0.5"), u"backups/Home.exe on 10.0.0.5");
  EXPECT_EQ(ftpLocation(u"/up/", u"Home.exe", u"h"), u"/up/Home.exe on h");
}

// Settings that would end a command line early are refused before any
// connection is tried (the port here has nobody listening: an attempt would
// fail with another text).
TEST(FtpSettings, LineBreaksAreRefusedBeforeAnythingIsSent) {
  const std::u16string breaks[] = {u"\r", u"\n", std::u16string(1, u'\0')};
  for (int field = 0; field < 5; ++field) {
    for (const std::u16string& cut : breaks) {
      FtpTarget target;
      target.server = u"127.0.0.1";
      target.port = u"1";
      target.userName = u"alice";
      target.password = u"secret";
      target.folder = u"uploads";
      target.fileName = u"Home.exe";
      std::u16string* texts[] = {&target.server, &target.userName, &target.password,
                                 &target.folder, &target.fileName};
      *texts[field] += cut + u"DELE other.exe";
      RecordingView view;
      FtpUpload upload(target, "/nonexistent/stub.dat", view);
      int64_t stubSize = -1;
      EXPECT_FALSE(upload.open(stubSize)) << field;
      EXPECT_EQ(upload.errorText(), kFtpLineBreakText) << field;
      EXPECT_TRUE(view.events.empty()) << field;
    }
  }
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class FtpRunTest : public testing::SampleComputer {
 protected:
  void SetUp() override {
    testing::SampleComputer::SetUp();
    root_ = scratch_.sub("ftproot");
    fs::create_directories(root_ + "/uploads");
    log_ = scratch_.sub("commands.log");
    // A restore program big enough for a transfer to be cut in the middle.
    std::string stub(2 << 20, '\0');
    for (size_t i = 0; i < stub.size(); ++i) stub[i] = static_cast<char>((i * 2654435761u) >> 13);
    stub_ = "MZ" + stub;
    writeHost(stubPath_, stub_);
    // An archive of the same name on the local drive: no FTP run touches it.
    put(u"C:\\Backups\\Home.exe", "an older local archive");
  }

  FtpServerOptions options(const std::string& fault = {}, long long after = 0) {
    fs::remove(log_);
    return {.root = root_, .fault = fault, .after = after, .log = log_};
  }

  Settings ftpSettings(int port, bool passive) {
    Settings s;
    s.destination = DestinationKind::Ftp;
    s.destinationPath = u"C:\\Backups";
    s.backupFileName = u"Home";
    s.selection[static_cast<size_t>(catalogueIndex("My Documents"))] = true;
    s.ftpServer = u"127.0.0.1";
    s.ftpPort = utf8ToWide(std::to_string(port));
    s.ftpUserName = u"alice";
    s.ftpPassword = u"secret";
    s.ftpDirectory = u"uploads";
    s.ftpPassive = passive;
    return s;
  }

  AutoRunOutcome run(const Settings& settings, RecordingView& view,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(0)) {
    EXPECT_TRUE(saveSettings(settings, Edition::Transfer));
    AutoRunSetup setup;
    setup.stubPath = stubPath_;
    setup.programFolder = u"Z:\\opt\\zq";
    setup.ftpTimeLimit = limit;
    return runAutomated(setup, view);
  }

  std::string uploaded(const std::string& name) { return readHost(root_ + "/uploads/" + name); }
  std::vector<std::string> commands() { return lines(readHost(log_)); }

  std::string root_;
  std::string log_;
};

TEST_F(FtpRunTest, UploadsWhatALocalRunWritesInEitherMode) {
  // The same choices written to the local drive, for comparison. The
  // second run's records hold the access times that reading the files left.
  Settings local = ftpSettings(21, true);
  local.destination = DestinationKind::Drive;
  local.backupFileName = u"Local";
  for (int i = 0; i < 2; ++i) {
    RecordingView localView;
    ASSERT_TRUE(run(local, localView).succeeded()) << wideToUtf8(localView.info);
  }
  const std::string expected = readHost(host(u"C:\\Backups\\Local.exe"));
  ASSERT_GT(expected.size(), stub_.size());

  for (bool passive : {true, false}) {
    FtpTestServer server(options());
    ASSERT_TRUE(server.ready());
    // An older archive of that name on the server goes first.
    writeHost(root_ + "/uploads/Home.exe", "old");
    RecordingView view;
    const AutoRunOutcome out = run(ftpSettings(server.port(), passive), view);
    ASSERT_TRUE(out.succeeded()) << wideToUtf8(out.info);
    EXPECT_TRUE(uploaded("Home.exe") == expected) << passive;
    EXPECT_NE(out.info.find(u"The Transfer Archive is located here:\nuploads/Home.exe on 127.0.0.1"),
              std::u16string::npos)
        << wideToUtf8(out.info);
    EXPECT_NE(readHost(host(u"C:\\users\\alice\\AppData\\Roaming\\Quillo Transfer Prime\\"
                            u"lastlog.html"))
                  .find("uploads/Home.exe on 127.0.0.1"),
              std::string::npos);

    std::vector<std::string> sent = commands();
    ASSERT_EQ(sent.size(), 7u);
    if (!passive) {
      EXPECT_EQ(sent[5].rfind("port 127,0,0,1,", 0), 0u) << sent[5];
      sent[5] = "port";
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"USER alice", "PASS secret", "cwd uploads",
                                              "dele Home.exe", "TYPE I",
                                              passive ? "PASV" : "port", "STOR Home.exe"}));
    const auto texts = view.texts(RecordingView::Kind::ProgressText);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Connecting to FTP server (127.0.0.1)..."),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Sending archive information..."),
              texts.end());
    const std::vector<int> bars = view.bars();
    const std::vector<int> steps(bars.begin(), bars.begin() + 7);
    EXPECT_EQ(steps, (std::vector<int>{0, 20, 30, 50, 55, 60, 0}));
  }
  EXPECT_EQ(readHost(host(u"C:\\Backups\\Home.exe")), "an older local archive");
}

TEST_F(FtpRunTest, FailuresEndWithTheirTextAndLeaveLocalFilesAlone) {
  struct Case {
    const char* what;
    std::string fault;
    long long after;
    bool passive;
    void (*change)(Settings&);
    std::u16string info;
  };
  auto none = [](Settings&) {};
  const Case cases[] = {
      {"wrong password", "", 0, true, [](Settings& s) { s.ftpPassword = u"guess"; },
       u"FTP Server responded: Bad username or password."},
      {"missing folder", "", 0, true, [](Settings& s) { s.ftpDirectory = u"nowhere"; },
       u"Access denied or folder does not exist: nowhere"},
      {"user without password", "user-230", 0, true, none, u"Unable to log in to FTP server."},
      {"refused file, passive", "refuse-stor", 0, true, none, u"553 Could not create file."},
      {"refused file, active", "refuse-stor", 0, false, none, u"553 Could not create file."},
      {"server dies mid-transfer", "die", 300000, true, none, u"FTP server not responding."},
      {"server stops answering", "hang", 300000, false, none, u"FTP server not responding."},
      // The server's own words, as this server puts them.
      {"full disk", "full", 300000, true, none, u"426 None; transfer aborted."},
      {"line break in the password", "", 0, true,
       [](Settings& s) { s.ftpPassword = u"secret\r\nDELE x"; }, std::u16string(kFtpLineBreakText)},
      {"nothing listening", "", 0, true, [](Settings& s) { s.ftpPort = u"1"; },
       u"Unable to connect to FTP server: 127.0.0.1"},
  };
  for (const Case& c : cases) {
    FtpTestServer server(options(c.fault, c.after));
    ASSERT_TRUE(server.ready()) << c.what;
    Settings settings = ftpSettings(server.port(), c.passive);
    c.change(settings);
    RecordingView view;
    const AutoRunOutcome out = run(settings, view, std::chrono::milliseconds(1000));
    server.kill();
    EXPECT_TRUE(out.ran) << c.what;
    EXPECT_FALSE(out.succeeded()) << c.what;
    EXPECT_EQ(view.title, u"Unable to create transfer archive...") << c.what;
    EXPECT_EQ(view.info, c.info) << c.what;
    EXPECT_EQ(readHost(host(u"C:\\Backups\\Home.exe")), "an older local archive") << c.what;
    if (c.info == kFtpLineBreakText) {
      EXPECT_TRUE(commands().empty()) << c.what;
    }
  }
}

TEST_F(FtpRunTest, WelcomeInPiecesAndCancelMidUpload) {
  {
    FtpTestServer server(options("split-welcome"));
    ASSERT_TRUE(server.ready());
    RecordingView view;
    EXPECT_TRUE(run(ftpSettings(server.port(), true), view).succeeded()) << wideToUtf8(view.info);
  }
  FtpTestServer server(options());
  ASSERT_TRUE(server.ready());
  RecordingView view;
  // The user cancels once the restore program is on its way.
  view.cancelWhen = [](const RecordingView& v) {
    const std::vector<int> bars = v.bars();
    return bars.size() > 8 && bars.back() > 10;
  };
  const AutoRunOutcome out = run(ftpSettings(server.port(), true), view);
  EXPECT_TRUE(out.ran);
  EXPECT_FALSE(out.succeeded());
  EXPECT_TRUE(out.result.cancelled);
  EXPECT_EQ(view.title, u"Unable to create transfer archive...");
  EXPECT_EQ(readHost(host(u"C:\\Backups\\Home.exe")), "an older local archive");
}

// An archive that reaches 4 GiB (the limit is lowered here) ends as the
// companion data file on the server and the restore program alone under the
// archive's name.
TEST_F(FtpRunTest, BigArchiveIsRenamedToItsCompanionAndTheStubFollows) {
  for (bool passive : {true, false}) {
    FtpTestServer server(options());
    ASSERT_TRUE(server.ready());
    FtpTarget target;
    target.server = u"127.0.0.1";
    target.port = utf8ToWide(std::to_string(server.port()));
    target.userName = u"alice";
    target.password = u"secret";
    target.folder = u"uploads";
    target.fileName = u"Home.exe";
    target.passive = passive;
    RecordingView view;
    FtpUpload upload(target, stubPath_, view);
    BackupJob job;
    job.stubPath = stubPath_;
    job.upload = &upload;
    job.companionThreshold = 1;
    const BackupResult result = runBackup(job, view);
    ASSERT_TRUE(result.succeeded) << wideToUtf8(result.errorText);
    EXPECT_TRUE(result.split);
    EXPECT_EQ(uploaded("Home.exe"), stub_);
    const std::string body = uploaded("HomeData.dat");
    EXPECT_EQ(body.size(), stub_.size() + kTrailerSize);
    EXPECT_EQ(body.compare(0, stub_.size(), stub_), 0);
    EXPECT_NE(result.info.find(u"here:\nuploads/Home.exe on 127.0.0.1\nuploads/HomeData.dat on "
                               u"127.0.0.1"),
              std::u16string::npos)
        << wideToUtf8(result.info);
    const std::vector<std::string> sent = commands();
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[6], "STOR Home.exe");
    EXPECT_EQ(sent[7], "rnfr Home.exe");
    EXPECT_EQ(sent[8], "rnto HomeData.dat");
    EXPECT_EQ(sent[9], passive ? "PASV" : sent[9].substr(0, 4) == "port" ? sent[9] : "port");
    EXPECT_EQ(sent[10], "STOR Home.exe");
    fs::remove(root_ + "/uploads/HomeData.dat");
  }
}

// The program itself, as the scheduled task starts it: the upload in both
// modes is the archive the restore program opens and restores, and a failed
// upload says so in the exit status.
TEST_F(FtpRunTest, ProgramUploadsAnArchiveThatRestores) {
  const std::string wizard = std::string(ZQ_PROGRAM_DIR) + "/zarvoquilloprime";
  const Edition edition = builtEdition();
  const std::string notes = readHost(host(u"C:\\users\\alice\\Documents\\Notes.txt"));
  ASSERT_FALSE(notes.empty());
  for (bool passive : {true, false}) {
    FtpTestServer server(options());
    ASSERT_TRUE(server.ready());
    ASSERT_TRUE(saveSettings(ftpSettings(server.port(), passive), edition));
    const ProgramRun run = runProgram({wizard, "-auto", "--machine", prefix_}, {"DISPLAY"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("located here:\nuploads/Home.exe on 127.0.0.1\n"), std::string::npos)
        << run.out;

    const std::string archive = root_ + "/uploads/Home.exe";
    fs::permissions(archive, fs::perms::owner_exec, fs::perm_options::add);
    const ProgramRun check = runProgram({archive, "--check", "--machine", prefix_});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const std::u16string target = passive ? u"C:\\RestoredPassive" : u"C:\\RestoredActive";
    const ProgramRun restore =
        runProgram({archive, "--target", wideToUtf8(target), "--machine", prefix_});
    EXPECT_EQ(restore.exitCode, 0) << restore.out << restore.err;
    bool restored = false;
    for (const auto& entry : fs::recursive_directory_iterator(host(target))) {
      if (entry.path().filename() == "Notes.txt") restored = readHost(entry.path()) == notes;
    }
    EXPECT_TRUE(restored) << passive;
  }

  FtpTestServer server(options());
  ASSERT_TRUE(server.ready());
  Settings wrong = ftpSettings(server.port(), true);
  wrong.ftpPassword = u"guess";
  ASSERT_TRUE(saveSettings(wrong, edition));
  const ProgramRun failed = runProgram({wizard, "-auto", "--machine", prefix_}, {"DISPLAY"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.out.find("\nFTP Server responded: Bad username or password.\n"),
            std::string::npos)
      << failed.out;
}

}  // namespace
}  // namespace zq
