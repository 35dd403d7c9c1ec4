// The restore program as the user meets it: stub.dat with an archive body
// behind it, run as a process against the target computer.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "archive/archive_reader.h"
#include "core/codepage.h"
#include "core/dos_time.h"
#include "stub/archive_opening.h"
#include "stub/stub_texts.h"
#include "stub_test_support.h"
#include "testing/run_program.h"

namespace zq {
namespace {

using stubtest::ArchiveRecipe;
using stubtest::Stored;
using stubtest::TargetComputer;
using testing::Bytes;
namespace fs = std::filesystem;

const std::vector<Stored>& sampleFiles() {
  static const std::vector<Stored> files = {
      {"Manual", "desktop", u"", u"C:\\users\\alice\\Desktop\\", u"report.doc", "report"},
      {"Manual", "documents", u"\\taxes", u"C:\\users\\alice\\Documents\\taxes\\", u"2010.txt",
       std::string(150000, 't')},
      {"Manual", "normal", u"C\\Data\\", u"C:\\Data\\", u"a.txt", "data"},
      {"Word", "desktop", u"", u"C:\\users\\alice\\Desktop\\", u"letter.doc", "letter"},
  };
  return files;
}

ArchiveRecipe sampleRecipe(std::string passphrase = {}) {
  ArchiveRecipe recipe;
  recipe.files = sampleFiles();
  recipe.passphrase = std::move(passphrase);
  return recipe;
}

// Where the sample files go on the target computer when detected.
const std::pair<std::u16string, std::string> kDetected[] = {
    {u"C:\\users\\bob\\Desktop\\report.doc", "report"},
    {u"D:\\Bob Papers\\taxes\\2010.txt", std::string(150000, 't')},
    {u"C:\\Data\\a.txt", "data"},
    {u"C:\\users\\bob\\Desktop\\letter.doc", "letter"},
};

class StubProgram : public ::testing::Test {
 protected:
  // The archive executable `name` in the scratch folder: stub.dat + body.
  std::string makeArchive(const ArchiveRecipe& recipe, const std::string& name = "Restore.exe") {
    const Bytes front = stubtest::readHostFile(stubtest::stubProgram());
    EXPECT_GT(front.size(), 1000u);
    const std::string path = target.dir().sub(name);
    stubtest::writeHostFile(path, stubtest::buildBody(recipe, front), true);
    return path;
  }
  ProgramRun run(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), {program, "--machine", target.prefix()});
    return runProgram(args, {"DISPLAY"});  // the terminal's ways
  }
  std::string passphraseFile(const std::string& text) {
    const std::string path = target.dir().sub("passphrase.txt");
    stubtest::writeText(path, text + "\n");
    return path;
  }
  bool nothingRestored() {
    for (const auto& [where, bytes] : kDetected) {
      if (target.content(where) != "<missing>") return false;
    }
    return true;
  }

  TargetComputer target;
};

TEST_F(StubProgram, DetectModeRestoresToTheTargetComputersOwnFolders) {
  const std::string archive = makeArchive(sampleRecipe());
  const ProgramRun result = run(archive, {"--detect"});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  for (const auto& [where, bytes] : kDetected) {
    EXPECT_EQ(target.content(where), bytes) << wideToUtf8(where);
    FileInfo info;
    ASSERT_TRUE(target.machine().fileInfo(where, info));
    EXPECT_EQ(fileTimeToDays(info.writeTime), stubtest::sampleWriteTime());
  }
  EXPECT_NE(result.out.find("Welcome to the Quillo Transfer Prime Restore Wizard!"),
            std::string::npos);
  EXPECT_NE(result.out.find(wideToUtf8(stubtext::kRestoredTitle)), std::string::npos);
  EXPECT_NE(result.out.find("  Word: restored, 1 file restored"), std::string::npos);
  EXPECT_NE(result.out.find("  Manually selected files: restored, 3 files restored"),
            std::string::npos);
  // The targets are shown before the run.
  EXPECT_LT(result.out.find("      D:\\Bob Papers\\taxes"), result.out.find("Restoring "));
}

TEST_F(StubProgram, ChosenFolderTakesAHostOrAWindowsPath) {
  const std::string archive = makeArchive(sampleRecipe());
  const std::string hostFolder = target.dir().sub("restored");
  const struct {
    std::string option;
    std::u16string root;  // the same folder as a Windows path
  } cases[] = {
      {hostFolder, target.machine().windowsPath(hostFolder)},
      {"C:\\Restore", u"C:\\Restore"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const ProgramRun result = run(archive, {"--target", c.option});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(target.content(c.root + u"\\Manual\\Desktop\\report.doc"), "report");
    EXPECT_EQ(target.content(c.root + u"\\Manual\\Documents\\taxes\\2010.txt"),
              std::string(150000, 't'));
    EXPECT_EQ(target.content(c.root + u"\\Manual\\C\\Data\\a.txt"), "data");
    EXPECT_EQ(target.content(c.root + u"\\Word\\Desktop\\letter.doc"), "letter");
  }
  EXPECT_TRUE(nothingRestored());
}

TEST_F(StubProgram, EncryptedArchiveNeedsTheRightPassphrase) {
  const std::string archive = makeArchive(sampleRecipe("Secret Words"));
  const struct {
    std::string passphrase;
    int exitCode;
  } cases[] = {
      {"Secret Birds", 3},
      {"Secr", 3},  // short and wrong: tried and refused
      {"", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passphrase);
    const ProgramRun result =
        run(archive, {"--detect", "--passphrase-file", passphraseFile(c.passphrase)});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_NE(result.err.find("Incorrect passphrase!"), std::string::npos);
    EXPECT_TRUE(nothingRestored());
  }
  // No passphrase at all (the input ends): nothing happens.
  ProgramRun result = run(archive, {"--detect"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.out.find(wideToUtf8(stubtext::kPassphrasePrompt)), std::string::npos);
  EXPECT_TRUE(nothingRestored());

  result = run(archive, {"--detect", "--passphrase-file", passphraseFile("Secret Words")});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  for (const auto& [where, bytes] : kDetected) EXPECT_EQ(target.content(where), bytes);
}

TEST_F(StubProgram, AShortPassphraseIsTriedAgainstTheCheckBlock) {
  // An archive made elsewhere may carry a passphrase shorter than the
  // wizard's five characters; only an empty one is refused untried.
  const std::string archive = makeArchive(sampleRecipe("abc"));
  const struct {
    std::string passphrase;
    int exitCode;
  } cases[] = {{"", 3}, {"ab", 3}, {"xbc", 3}, {"abc", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passphrase);
    const ProgramRun result =
        run(archive, {"--detect", "--passphrase-file", passphraseFile(c.passphrase)});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_EQ(nothingRestored(), c.exitCode != 0);
  }
}

// The key is made of the passphrase's bytes in the code page of the computer
// that made the archive. The restore tries the typed passphrase in this
// computer's code page, then in the other Windows code pages, but never with
// "?" for a character a code page cannot hold.
TEST_F(StubProgram, PassphraseIsTriedInTheCodePageThatMadeTheArchive) {
  const std::u16string german = u"Gr\u00FC\u00DFe";
  const std::u16string japanese = u"\u65E5\u672C\u8A9E\u306E\u5408\u8A00";
  const std::u16string chinese = u"\u4E2D\u6587\u7684\u53E3\u4EE4\u8BCD";
  ASSERT_TRUE(target.machine().writeValue(RegRoot::LocalMachine,
                                          u"System\\CurrentControlSet\\Control\\Nls\\CodePage",
                                          RegValue::fromText(u"ACP", u"1251")));
  const struct {
    std::string made;      // the passphrase's bytes where the archive was made
    std::u16string typed;  // on this Cyrillic computer
    int exitCode;
  } cases[] = {
      {wideToAnsi(german, 1252), german, 0},  // made on a Western computer
      {wideToUtf8(japanese), japanese, 0},  // made on a UTF-8 computer
      {wideToUtf8(japanese), chinese, 3},
      {"??????", chinese, 3},  // an old archive whose passphrase turned into "?"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(wideToUtf8(c.typed));
    for (const auto& [where, bytes] : kDetected) fs::remove(target.host(where));
    const std::string archive = makeArchive(sampleRecipe(c.made));
    const ProgramRun result =
        run(archive, {"--detect", "--passphrase-file", passphraseFile(wideToUtf8(c.typed))});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
    EXPECT_EQ(nothingRestored(), c.exitCode != 0);
  }
  EXPECT_EQ(passphraseBytes(german, 1251),
            (std::vector<std::string>{"Gr\xFC\xDF" "e", wideToUtf8(german)}));
}

TEST_F(StubProgram, WithoutAnArchiveItSaysSoAndEndsWithStatusTwo) {
  const Bytes front = stubtest::readHostFile(stubtest::stubProgram());
  Bytes withTail = front;
  withTail.insert(withTail.end(), 5000, 0x10);  // a tail that only looks like a length byte
  for (const Bytes& bytes : {front, withTail}) {
    const std::string path = target.dir().sub("plain.exe");
    stubtest::writeHostFile(path, bytes, true);
    const ProgramRun result = run(path, {"--detect"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(wideToUtf8(stubtext::kNoData)), std::string::npos) << result.err;
  }
}

TEST_F(StubProgram, CompanionFileHoldsTheBody) {
  const std::string body = makeArchive(sampleRecipe(), "HomeData.dat");
  stubtest::writeHostFile(target.dir().sub("Home.exe"),
                          stubtest::readHostFile(stubtest::stubProgram()), true);
  ProgramRun result = run(target.dir().sub("Home.exe"), {"--detect"});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(target.content(kDetected[0].first), kDetected[0].second);

  // Renamed, the program looks for "OtherData.dat" and finds no archive.
  std::filesystem::rename(target.dir().sub("Home.exe"), target.dir().sub("Other.exe"));
  result = run(target.dir().sub("Other.exe"), {"--info"});
  EXPECT_EQ(result.exitCode, 2);
}

TEST_F(StubProgram, CheckNamesEachDamagedFile) {
  const Bytes front = stubtest::readHostFile(stubtest::stubProgram());
  const Bytes body = stubtest::buildBody(sampleRecipe(), front);
  MemorySource source(body);
  ArchiveReader reader(source);
  std::string why;
  ASSERT_TRUE(reader.open(&why) && reader.readRecords(&why)) << why;
  std::vector<tfilerecord> records(reader.recordCount());
  for (size_t i = 0; i < records.size(); ++i) ASSERT_TRUE(reader.readRecord(i, records[i], &why));
  const std::string path = target.dir().sub("Check.exe");

  stubtest::writeHostFile(path, body, true);
  ProgramRun result = run(path, {"--check"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("4 files checked, 0 problems found"), std::string::npos) << result.out;

  Bytes damaged = body;
  damaged[static_cast<size_t>(records[1].dataoffset) + 3] ^= 0x20;  // a chunk header's marker
  const size_t sizeField =
      static_cast<size_t>(recordOffset(static_cast<int64_t>(body.size()), 4, 3)) +
      record_field::kFileSize;
  damaged[sizeField] += 1;  // the record says one byte more than its chunks hold
  stubtest::writeHostFile(path, damaged, true);
  result = run(path, {"--check"});
  EXPECT_EQ(result.exitCode, 1) << result.out;
  EXPECT_NE(result.out.find("damaged: Manual: C:\\users\\alice\\Documents\\taxes\\2010.txt: "),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("size differs: Word: C:\\users\\alice\\Desktop\\letter.doc: "),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("4 files checked, 2 problems found"), std::string::npos);
  EXPECT_TRUE(nothingRestored());
}

// A file whose chunks do not give the size its record tells is damaged: the
// person's own file stays, and the run says so instead of success.
TEST_F(StubProgram, DamagedFileNeverReplacesTheOldOne) {
  const Bytes front = stubtest::readHostFile(stubtest::stubProgram());
  Bytes body = stubtest::buildBody(sampleRecipe(), front);
  const size_t sizeField =
      static_cast<size_t>(recordOffset(static_cast<int64_t>(body.size()), 4, 3)) +
      record_field::kFileSize;
  body[sizeField] += 1;  // letter.doc's record says one byte more than its chunks hold
  const std::string path = target.dir().sub("Damaged.exe");
  stubtest::writeHostFile(path, body, true);
  const std::u16string letter = u"C:\\users\\bob\\Desktop\\letter.doc";
  fs::create_directories(target.machine().hostPath(u"C:\\users\\bob\\Desktop"));
  stubtest::writeText(target.machine().hostPath(letter), "Bob's own letter");

  const ProgramRun result = run(path, {"--detect"});
  EXPECT_NE(result.exitCode, 0) << result.out;
  EXPECT_EQ(target.content(letter), "Bob's own letter");
  EXPECT_NE(result.out.find("letter.doc: damaged in the archive (6 of 7 bytes could be restored)"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find(wideToUtf8(stubtext::kRestoredTitle)), std::string::npos) << result.out;
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "data");  // the undamaged files are restored
}

TEST_F(StubProgram, InfoAndListTellWhatTheArchiveHoldsAndWhereItGoes) {
  const std::string archive = makeArchive(sampleRecipe("Secret Words"));
  ProgramRun result = run(archive, {"--info"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "Product: Quillo Transfer Prime\n"
            "Version: 3.2\n"
            "Encrypted: yes\n"
            "Records: 4\n"
            "Holds: Manually selected files, Word\n");

  result = run(archive, {"--list", "--passphrase-file", passphraseFile("Secret Words")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("program\ttag\trelative folder\tsource folder\tfile name\tsize\t"
                            "stored size\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("Manual\tdocuments\t\\taxes\tC:\\users\\alice\\Documents\\taxes\\\t"
                            "2010.txt\t150000\t"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  Word: 1 file into\n      C:\\users\\bob\\Desktop\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("      C:\\Data\n"), std::string::npos);

  result = run(archive, {"--list", "--target", "E:\\Out", "--passphrase-file",
                         passphraseFile("Secret Words")});
  EXPECT_NE(result.out.find("      E:\\Out\\Manual\\C\\Data\n"), std::string::npos) << result.out;
  EXPECT_TRUE(nothingRestored());
}

TEST_F(StubProgram, OnlyRestoresTheNamedEntries) {
  const std::string archive = makeArchive(sampleRecipe());
  ProgramRun result = run(archive, {"--detect", "--only", "Chrome"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("no entry \"Chrome\""), std::string::npos);

  result = run(archive, {"--detect", "--only", "word"});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(target.content(u"C:\\users\\bob\\Desktop\\letter.doc"), "letter");
  EXPECT_EQ(target.content(u"C:\\users\\bob\\Desktop\\report.doc"), "<missing>");
}

TEST_F(StubProgram, RefusedEntryFailsTheRunAndWritesNothingOutside) {
  ArchiveRecipe recipe;
  recipe.files = {{"Manual", "normal", u"..\\..\\..", u"C:\\x\\", u"escape.txt", "x"},
                {"Word", "desktop", u"", u"C:\\a\\", u"letter.doc", "letter"}};
  const std::string archive = makeArchive(recipe);
  const std::string folder = target.dir().sub("out");
  const ProgramRun result = run(archive, {"--target", folder});
  EXPECT_EQ(result.exitCode, 1) << result.out;
  EXPECT_NE(result.out.find("not restored: Manual: escape.txt: refused"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("  Manually selected files: failed, 0 files restored"),
            std::string::npos);
  EXPECT_NE(result.out.find("  Word: restored, 1 file restored"), std::string::npos);
  for (const auto& path : stubtest::filesBelow(target.dir().path())) {
    EXPECT_EQ(path.find("escape.txt"), std::string::npos) << path;
  }
}

// A chosen folder that is a file: the run says which folder could not be
// made and why, and the file stays as it was.
TEST_F(StubProgram, ChosenFolderThatIsAFileIsNamedWithTheReason) {
  const std::string archive = makeArchive(sampleRecipe());
  const std::string file = target.dir().sub("taken");
  stubtest::writeText(file, "a file, not a folder");
  const ProgramRun result = run(archive, {"--target", file});
  EXPECT_NE(result.exitCode, 0) << result.out;
  const std::string root = wideToUtf8(target.machine().windowsPath(file));
  EXPECT_NE(result.out.find("Word: letter.doc: " + root +
                            "\\Word\\Desktop: the folder cannot be created (" + root +
                            ": a part of the path is not a folder)"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(stubtest::readText(file), "a file, not a folder");
}

// A hostile archive's names reach the terminal as harmless text: no escape
// sequence (ESC, BEL, the C1 introducer) of its names is ever printed.
TEST_F(StubProgram, NamesFromTheArchivePrintWithoutControlCharacters) {
  ArchiveRecipe recipe;
  recipe.product = "Quillo\x1b]0;owned\x07 Transfer Prime";
  recipe.files = {{"Manual", "normal", u"", u"C:\\Data\x1b[8m\\", u"evil\x1b[2J.txt", "x"},
                  {"Manual", "normal", u"", u"C:\\Data\u009b1m\\", u"csi\u009b2J.txt", "y"},
                  {"Word", "desktop", u"", u"C:\\a\\", u"letter.doc", "letter"}};
  const std::string archive = makeArchive(recipe);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--info"}, {"--list"}, {"--list", "--target", "E:\\Out"},
        {"--detect"}}) {
    const ProgramRun result = run(archive, args);
    const std::string printed = result.out + result.err;
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x07'), std::string::npos) << printed;
    EXPECT_EQ(printed.find("\xc2\x9b"), std::string::npos) << printed;
    EXPECT_NE(printed.find(args.front() == "--info" ? "Quillo?]0;owned? Transfer" : "evil?[2J.txt"),
              std::string::npos)
        << printed;
  }
  EXPECT_EQ(target.content(u"C:\\users\\bob\\Desktop\\letter.doc"), "letter");
}

TEST_F(StubProgram, BadArgumentsEndWithStatusTwo) {
  const std::string archive = makeArchive(sampleRecipe());
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                               {"--detect", "--target", "C:\\x"},
                                               {"--target"},
                                               {"--info", "--list"},
                                               {"--check", "--detect"},
                                               {"--detect", "--passphrase-file"},
                                               {"--undo", "--detect"}}) {
    const ProgramRun result = run(archive, args);
    EXPECT_EQ(result.exitCode, 2) << args[0];
  }
  EXPECT_TRUE(nothingRestored());
}

// SIGTERM and SIGHUP end a restore as Ctrl+C does: the file being replaced
// stays as it was and the temporary file goes. A temporary file a killed run
// left behind is removed; one written a moment ago may be another restore's.
TEST_F(StubProgram, StopSignalsEndTheRestoreAndLeaveNoTemporaryFiles) {
  std::string big(16 << 20, '\0');  // long enough to be caught mid-file on a busy machine
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
  ArchiveRecipe recipe;
  recipe.files = {{"Manual", "normal", u"C\\Data\\", u"C:\\Data\\", u"big.bin", big}};
  const std::string archive = makeArchive(recipe);
  const std::string folder = target.machine().hostPath(u"C:\\Data");
  const std::string oldLeftover = folder + "/~zq-00000000000000aa.zqtmp";
  const std::string freshLeftover = folder + "/~zq-00000000000000bb.zqtmp";

  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::create_directories(folder);
    stubtest::writeText(folder + "/big.bin", "old");
    stubtest::writeText(oldLeftover, "killed run");
    fs::last_write_time(oldLeftover, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    stubtest::writeText(freshLeftover, "running restore");

    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    bool signalled = false;
    // Frozen the moment its temporary file appears, so the signal always
    // lands in the middle of the file.
    const auto stopMidFile = [&](int pid) {
      alignas(inotify_event) char events[4096];
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!signalled && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; n > 0 && at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          if (event->len > 0 && std::string_view(event->name).starts_with("~zq-")) {
            kill(pid, SIGSTOP);
            kill(pid, signal);
            kill(pid, SIGCONT);
            signalled = true;
          }
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (n <= 0) break;
      }
    };
    const ProgramRun result =
        runProgram({archive, "--machine", target.prefix(), "--detect"}, {"DISPLAY"}, stopMidFile);
    close(watch);
    ASSERT_TRUE(signalled);
    EXPECT_NE(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.exitCode, -1) << "ended by the signal instead of by itself";
    EXPECT_EQ(stubtest::readText(folder + "/big.bin"), "old");
    EXPECT_FALSE(fs::exists(oldLeftover));
    EXPECT_TRUE(fs::exists(freshLeftover));
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "big.bin" || entry.path() == freshLeftover) << name;
    }
    fs::remove(freshLeftover);
  }
}

// The undo record from the command line: what a restore replaced comes back
// once, and a computer without a record says so.
TEST_F(StubProgram, UndoPutsBackWhatTheLastRestoreReplaced) {
  const std::string archive = makeArchive(sampleRecipe());
  ProgramRun result = run(archive, {"--undo"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("There is no restore to undo: no undo record in "), std::string::npos)
      << result.err;

  fs::create_directories(target.host(u"C:\\Data"));
  stubtest::writeText(target.host(u"C:\\Data") + "/a.txt", "bob's a");
  result = run(archive, {"--detect"});
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "data");
  EXPECT_NE(result.out.find("What this restore replaced is kept in C:\\users\\bob\\AppData\\Local\\"
                            "Quillo Transfer Prime\\Undo\\"),
            std::string::npos)
      << result.out;

  result = run(archive, {"--undo"});
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("1 original put back, 3 files the restore made removed."),
            std::string::npos)
      << result.out;
  EXPECT_EQ(target.content(u"C:\\Data\\a.txt"), "bob's a");
  EXPECT_EQ(target.content(kDetected[0].first), "<missing>");
  EXPECT_EQ(run(archive, {"--undo"}).exitCode, 1);
}

// A restore onto a full disk (a small tmpfs): the person's files stay as they
// were, no temporary file is left, and the message names the file and the
// cause. A file the run replaced before the disk filled up is kept on
// another volume and comes back with --undo.
TEST_F(StubProgram, FullDiskKeepsTheOldFilesAndSaysWhy) {
  const std::string disk = target.dir().sub("small-disk");
  fs::create_directories(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                 << "); mounting one needs root";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  std::string noise(1 << 20, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  ArchiveRecipe recipe;
  recipe.files = {{"Manual", "normal", u"C\\Data\\", u"C:\\Data\\", u"a.txt", "archive's a"},
                  {"Manual", "normal", u"C\\Data\\", u"C:\\Data\\", u"big.bin", noise}};
  const std::string archive = makeArchive(recipe);
  const std::string data = disk + "/Manual/C/Data";
  fs::create_directories(data);
  stubtest::writeText(data + "/a.txt", "bob's a");
  stubtest::writeText(data + "/big.bin", "bob's big");

  ProgramRun result = run(archive, {"--target", disk});
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_EQ(stubtest::readText(data + "/big.bin"), "bob's big");
  EXPECT_EQ(stubtest::readText(data + "/a.txt"), "archive's a");
  EXPECT_NE(result.out.find("big.bin: the disk is full; the file was left as it was"),
            std::string::npos)
      << result.out;
  for (const auto& entry : fs::directory_iterator(data)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("~zq-")) << entry.path();
  }

  result = run(archive, {"--undo"});
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(stubtest::readText(data + "/a.txt"), "bob's a");
  EXPECT_EQ(stubtest::readText(data + "/big.bin"), "bob's big");
}

// A stop signal while the passphrase is typed unseen gives the terminal its
// echo back before the program ends.
TEST_F(StubProgram, StopSignalDuringThePassphrasePromptRestoresTheEcho) {
  const std::string archive = makeArchive(sampleRecipe("Secret Words"));
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      unsetenv("DISPLAY");
      execl(archive.c_str(), archive.c_str(), "--machine", target.prefix().c_str(), "--detect",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Wait until the prompt has switched the echo off.
    termios settings{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool hidden = false;
    std::string shown;
    while (!hidden && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{terminal, POLLIN, 0};
      if (poll(&ready, 1, 20) > 0) {
        char buffer[512];
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) shown.append(buffer, static_cast<size_t>(n));
      }
      hidden = shown.find(wideToUtf8(stubtext::kPassphrasePrompt)) != std::string::npos &&
               tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) == 0;
    }
    ASSERT_TRUE(hidden) << shown;
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    ASSERT_EQ(tcgetattr(terminal, &settings), 0);
    EXPECT_NE(settings.c_lflag & ECHO, 0u);
    close(terminal);
  }
  EXPECT_TRUE(nothingRestored());
}

}  // namespace
}  // namespace zq
