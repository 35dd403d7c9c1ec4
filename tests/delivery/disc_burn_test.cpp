// The disc step: on "stdio:" pseudo-drives written by the real burning tool
// (what the image holds, a second session, Cancel, a full medium), and on a
// burner playing recorded drive answers (erase or append, speeds, failures).
#include "delivery/disc_burn.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/text.h"
#include "testing/recording_view.h"
#include "tests/archive/backup_test_support.h"
#include "tests/delivery/disc_image.h"
#include "tests/delivery/fake_burner.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::jolietNames;
using testing::readHost;
using testing::writeHost;
using Kind = RecordingView::Kind;

class DiscBurnTest : public testing::SampleComputer {
 protected:
  void SetUp() override {
    SampleComputer::SetUp();
    programHost_ = scratch_.sub("program");
    fs::create_directories(programHost_);
    programFolder_ = machine_->windowsPath(programHost_);
    image_ = scratch_.sub("disc.iso");
  }

  // The archive file of a run and its request on the pseudo-drive.
  DiscBurnRequest request(const std::u16string& name, const std::string& content) {
    const std::string local = scratch_.sub(wideToUtf8(name) + ".partial");
    writeHost(local, content);
    DiscBurnRequest r;
    r.device = "stdio:" + image_;
    r.speedFactor = 1;
    r.programFolder = programFolder_;
    r.archiveHostPath = local;
    r.archiveName = name;
    return r;
  }

  DiscOutcome burn(DiscBurner& burner, const DiscBurnRequest& r, RecordingView& view) {
    if (!burner.initialized()) {
      EXPECT_TRUE(burner.initialize());
      burner.addPseudoDrive(r.device);
    }
    return burnArchive(burner, r, view);
  }

  std::string extracted(const std::string& name) { return readHost(scratch_.sub("out/" + name)); }

  std::string programHost_;
  std::u16string programFolder_;
  std::string image_;
  PollEventLoop loop_;
};

TEST_F(DiscBurnTest, ImageHoldsArchiveCompanionAndAutorunUnderWindowsNames) {
  const std::string body(3 << 20, 'b');
  DiscBurnRequest r = request(u"Quillo Transfer Archive of 31 January.exe", "MZ stub only");
  r.companionHostPath = scratch_.sub("companion.partial");
  writeHost(r.companionHostPath, body);
  r.companionName = u"Quillo Transfer Archive of 31 JanuaryData.dat";

  DiscBurner burner(loop_);
  RecordingView view;
  const DiscOutcome out = burn(burner, r, view);
  ASSERT_TRUE(out.succeeded) << out.problem;
  EXPECT_EQ(
      jolietNames(image_),
      (std::vector<std::string>{"Quillo Transfer Archive of 31 January.exe",
                                "Quillo Transfer Archive of 31 JanuaryData.dat", "autorun.inf"}));
  ASSERT_TRUE(testing::extractImage(image_, scratch_.sub("out")));
  EXPECT_EQ(extracted("Quillo Transfer Archive of 31 January.exe"), "MZ stub only");
  EXPECT_EQ(extracted("Quillo Transfer Archive of 31 JanuaryData.dat"), body);
  const std::string autorun =
      "[autorun]\r\nopen=Quillo Transfer Archive of 31 January.exe\r\nicon=myicon.ico\r\n";
  EXPECT_EQ(extracted("autorun.inf"), autorun);
  // The file stays in the program's folder.
  EXPECT_EQ(readHost(programHost_ + "/autorun.inf"), autorun);

  EXPECT_EQ(view.texts(Kind::ProgressText),
            (std::vector<std::u16string>{u"Preparing to burn archive to CD/DVD...",
                                         u"Burning archive to CD/DVD..."}));
  EXPECT_EQ(view.bars().front(), 0);
  EXPECT_EQ(view.bars().back(), 100);
  EXPECT_EQ(view.info, u"");
}

TEST_F(DiscBurnTest, NextSessionKeepsEarlierFilesAndAddsOnlyItsOwnAutorun) {
  DiscBurner burner(loop_);
  RecordingView view;
  ASSERT_TRUE(burn(burner, request(u"Monday.exe", "monday"), view).succeeded);
  ASSERT_TRUE(burn(burner, request(u"Tuesday.exe", "tuesday"), view).succeeded);
  EXPECT_EQ(testing::sessionCount(image_), 2);
  EXPECT_EQ(jolietNames(image_),
            (std::vector<std::string>{"Monday.exe", "Tuesday.exe", "autorun.inf"}));
  ASSERT_TRUE(testing::extractImage(image_, scratch_.sub("out")));
  EXPECT_EQ(extracted("Monday.exe"), "monday");
  EXPECT_EQ(extracted("autorun.inf"), "[autorun]\r\nopen=Tuesday.exe\r\nicon=myicon.ico\r\n");

  // This run cannot write its autorun.inf: the one an older run left in the
  // program's folder (naming an archive that is not on the disc) stays off
  // the disc, and the disc's own still names an archive it holds.
  writeHost(programHost_ + "/autorun.inf", "[autorun]\r\nopen=Elsewhere.exe\r\n");
  fs::create_directories(programHost_ + "/autorun.inf.tmp");
  ASSERT_TRUE(burn(burner, request(u"Wednesday.exe", "wednesday"), view).succeeded);
  fs::remove_all(scratch_.sub("out"));
  ASSERT_TRUE(testing::extractImage(image_, scratch_.sub("out")));
  EXPECT_EQ(extracted("Wednesday.exe"), "wednesday");
  EXPECT_EQ(extracted("autorun.inf"), "[autorun]\r\nopen=Tuesday.exe\r\nicon=myicon.ico\r\n");

  // "Erase" ticked: an image file is rewritable, so it starts over.
  fs::remove_all(programHost_ + "/autorun.inf.tmp");
  DiscBurnRequest erase = request(u"Thursday.exe", "thursday");
  erase.eraseDisc = true;
  ASSERT_TRUE(burn(burner, erase, view).succeeded);
  EXPECT_EQ(jolietNames(image_), (std::vector<std::string>{"Thursday.exe", "autorun.inf"}));
}

TEST_F(DiscBurnTest, CancelWhileWritingFailsWithoutAReasonAndKeepsTheEarlierSession) {
  DiscBurner burner(loop_);
  RecordingView first;
  ASSERT_TRUE(burn(burner, request(u"Monday.exe", "monday"), first).succeeded);

  RecordingView view;
  view.cancelWhen = [](const RecordingView& v) {
    const auto texts = v.texts(Kind::ProgressText);
    return !texts.empty() && texts.back() == u"Burning archive to CD/DVD...";
  };
  const DiscOutcome out = burn(burner, request(u"Tuesday.exe", std::string(8 << 20, 't')), view);
  EXPECT_FALSE(out.succeeded);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.errorText, u"");
  EXPECT_FALSE(burner.busy());
  const std::vector<std::string> names = jolietNames(image_);
  EXPECT_NE(std::find(names.begin(), names.end(), "Monday.exe"), names.end());
}

TEST_F(DiscBurnTest, FullMediumFails) {
  // A writer that runs out of room while writing tells its reason.
  DiscBurner burner(loop_);
  RecordingView view;
  DiscBurnRequest r = request(u"Home.exe", std::string(1 << 20, 'h'));
  r.device = "stdio:/dev/full";
  const DiscOutcome out = burn(burner, r, view);
  EXPECT_FALSE(out.succeeded);
  EXPECT_FALSE(out.cancelled);
  EXPECT_NE(out.errorText.find(u"No space left on device"), std::u16string::npos)
      << wideToUtf8(out.errorText);
}

// The recorded drive: /dev/sr0 with the medium of each case.
class RecordedDriveTest : public DiscBurnTest {
 protected:
  DiscOutcome burnOn(const char* medium, DiscBurnRequest r, RecordingView& view) {
    tool_.answer("medium", medium);
    r.device = "/dev/sr0,HL-DT-ST DVDRAM GH24NSB0";
    DiscBurner burner(loop_, tool_.program());
    EXPECT_TRUE(burner.initialize());
    tool_.forgetCalls();
    return burnArchive(burner, r, view);
  }

  // The calls of one kind ("-blank", "-commit"), each cut to what follows
  // the drive's address.
  std::vector<std::string> calls(const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& c : tool_.calls()) {
      if (c.find(" " + kind) == std::string::npos) continue;
      size_t dev = c.find("-outdev /dev/sr0");
      if (dev == std::string::npos) dev = c.find("-dev /dev/sr0");
      out.push_back(c.substr(dev == std::string::npos ? 0 : dev));
    }
    return out;
  }

  testing::FakeBurnerTool tool_;
};

TEST_F(RecordedDriveTest, EraseOrAppendFollowsTheMediumAndTheChoice) {
  struct Case {
    const char* medium;
    bool erase;
    int factor;
    std::vector<std::string> blank;  // the erase calls
    std::string writeStart;          // how the write call addresses the drive
    std::string speed;               // its speed
    bool eject = false;
  };
  const Case cases[] = {
      // Rewritable and "erase" ticked: a quick erase at s x 177, then a
      // fresh session at s x 176.4.
      {"cd-rw-40x.txt",
       true,
       40,
       {"-outdev /dev/sr0 -speed 7080k -blank as_needed"},
       "-outdev",
       "7056k"},
      // Rewritable, kept: the new session takes over the earlier files.
      {"cd-rw-40x.txt", false, 40, {}, "-dev", "7056k"},
      // Write-once: never erased, nothing looked back at.
      {"cd-r.txt", true, 24, {}, "-outdev", "4233k"},
      {"cd-r.txt", false, 24, {}, "-outdev", "4233k"},
      {"dvd+rw-16x.txt",
       true,
       16,
       {"-outdev /dev/sr0 -speed 22160k -blank as_needed"},
       "-outdev",
       "22160k",
       true},
  };
  tool_.write("write",
              "xorriso : UPDATE : Writing:  150s  50.0%\n"
              "xorriso : UPDATE : Closing track/session. Working since 1 seconds\n");
  for (const Case& c : cases) {
    DiscBurnRequest r = request(u"Home.exe", "home");
    r.eraseDisc = c.erase;
    r.speedFactor = c.factor;
    r.eject = c.eject;
    RecordingView view;
    const DiscOutcome out = burnOn(c.medium, r, view);
    const std::string what = std::string(c.medium) + (c.erase ? " erase" : "");
    EXPECT_TRUE(out.succeeded) << what << " " << out.problem;
    EXPECT_EQ(calls("-blank"), c.blank) << what;
    const std::vector<std::string> writes = calls("-commit");
    ASSERT_EQ(writes.size(), 1u) << what;
    EXPECT_EQ(writes[0].substr(0, writes[0].find(' ')), c.writeStart) << what;
    EXPECT_NE(writes[0].find("-speed " + c.speed), std::string::npos) << what << ": " << writes[0];
    EXPECT_NE(writes[0].find("-map " + r.archiveHostPath + " /Home.exe"), std::string::npos);
    // The disc leaves the drive only after a good write.
    EXPECT_EQ(writes[0].find("-commit_eject all") != std::string::npos, c.eject) << what;
    EXPECT_EQ(view.texts(RecordingView::Kind::ProgressText).back(), u"Finalizing CD/DVD...");
  }
}

TEST_F(RecordedDriveTest, FailuresEndTheStepAndTheProgressTimer) {
  struct Case {
    const char* what;
    int imageSectors, freeSectors;
    const char* writeOutput;
    int writeStatus;
    std::u16string errorText;
  };
  const Case cases[] = {
      {"image larger than the medium", 300, 299, "", 0, std::u16string(kBurnStartFailedText)},
      {"tool refuses the image", -1, 400000, "", 0, std::u16string(kBurnStartFailedText)},
      {"write fails", 300, 400000,
       "xorriso : UPDATE : Writing:  150s  50.0%\nlibburn : SORRY : Write error on medium\n"
       "xorriso : FAILURE : libburn indicates failure with writing.\n",
       32, u"Write error on medium"},
  };
  for (const Case& c : cases) {
    if (c.imageSectors < 0) {
      tool_.write("size", "xorriso : FAILURE : Cannot determine attributes of source file\n");
    } else {
      tool_.size(c.imageSectors, c.freeSectors);
    }
    tool_.write("write", c.writeOutput);
    tool_.write("write_status", std::to_string(c.writeStatus));
    RecordingView view;
    const DiscOutcome out = burnOn("dvd+rw-16x.txt", request(u"Home.exe", "home"), view);
    EXPECT_FALSE(out.succeeded) << c.what;
    EXPECT_FALSE(out.cancelled) << c.what;
    EXPECT_EQ(out.errorText, c.errorText) << c.what;
    // Nothing moves the bar once the step has ended.
    const size_t bars = view.bars().size();
    loop_.wait(std::chrono::milliseconds(700));
    loop_.wait(std::chrono::milliseconds(100));
    EXPECT_EQ(view.bars().size(), bars) << c.what;
  }
}

TEST_F(RecordedDriveTest, CancelWhileErasingFailsAndNeverStartsTheWrite) {
  tool_.write("slow_erase", "");
  DiscBurnRequest r = request(u"Home.exe", "home");
  r.eraseDisc = true;
  RecordingView view;
  int asked = 0;
  view.cancelWhen = [&asked](const RecordingView&) { return ++asked > 3; };
  const DiscOutcome out = burnOn("cd-rw-40x.txt", r, view);
  EXPECT_FALSE(out.succeeded);
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.errorText, u"");
  EXPECT_EQ(calls("-blank").size(), 1u);
  EXPECT_TRUE(calls("-commit").empty());
  EXPECT_TRUE(calls("-print_size").empty());
}

}  // namespace
}  // namespace zq
