// The disc page's lists from a burner's answers: writers (real drives, then
// a remembered pseudo-drive), the speeds of the first writer and its medium,
// and the remembered choices found again; and reading the tool's output.
#include "delivery/disc_lists.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "tests/delivery/fake_burner.h"

namespace zq {
namespace {

std::vector<std::u16string> speeds(std::initializer_list<int> factors) {
  std::vector<std::u16string> out;
  for (int f : factors) out.push_back(utf8ToWide(std::to_string(f)) + u"X");
  return out;
}

TEST(BurnerLists, WritersAndTheFirstWritersSpeeds) {
  struct Case {
    const char* medium;
    std::vector<std::u16string> speeds;
  };
  const Case cases[] = {
      // 7056 kB/s is 40 CD speeds.
      {"cd-rw-40x.txt", speeds({1, 2, 4, 8, 12, 16, 24, 32, 40})},
      // 22160 kB/s with a DVD is 16 DVD speeds...
      {"dvd+rw-16x.txt", speeds({1, 2, 4, 8, 12, 16})},
      // ... and without a medium the CD unit applies: 126 rounds to 100X.
      {"empty-drive-22160k.txt", speeds({1, 2, 4, 8, 12, 16, 24, 32, 40, 48, 52, 64, 72, 80, 100})},
      // Below 2X after rounding: one entry.
      {"slow-cd-r.txt", speeds({1})},
  };
  for (const Case& c : cases) {
    testing::FakeBurnerTool tool;
    tool.answer("medium", c.medium);
    PollEventLoop loop;
    DiscBurner burner(loop, tool.program());
    ASSERT_TRUE(burner.initialize());
    burner.addPseudoDrive("stdio:/tmp/disc,1.iso");
    const BurnerLists lists = fillBurnerLists(burner);
    EXPECT_EQ(lists.devices, (std::vector<std::string>{"/dev/sr0,HL-DT-ST DVDRAM GH24NSB0",
                                                       "/dev/sr1,TSSTcorp CDDVDW SH-224DB",
                                                       "stdio:/tmp/disc,1.iso"}));
    EXPECT_EQ(lists.drives, (std::vector<std::u16string>{u"HL-DT-ST DVDRAM GH24NSB0",
                                                         u"TSSTcorp CDDVDW SH-224DB", u"1.iso"}));
    EXPECT_EQ(lists.drive, 0);
    EXPECT_EQ(lists.speeds, c.speeds) << c.medium;
    EXPECT_EQ(lists.speed, static_cast<int>(c.speeds.size()) - 1) << c.medium;
    // The speeds are those of the first writer.
    EXPECT_EQ(burner.selectedDevice(), lists.devices[0]);
  }
}

TEST(BurnerLists, EmptyWithoutDeviceAccessOrWriters) {
  PollEventLoop loop;
  DiscBurner missing(loop, "/nonexistent/xorriso");
  EXPECT_FALSE(missing.initialize());
  missing.addPseudoDrive("stdio:/tmp/disc.iso");
  const BurnerLists none = fillBurnerLists(missing);
  EXPECT_TRUE(none.drives.empty());
  EXPECT_EQ(none.drive, -1);
  EXPECT_TRUE(none.speeds.empty());

  testing::FakeBurnerTool tool;
  tool.write("devices", "xorriso : SORRY : No drives found\n");
  DiscBurner noDrives(loop, tool.program());
  EXPECT_TRUE(noDrives.initialize());
  noDrives.addPseudoDrive("/dev/sr0");  // only "stdio:" names are pseudo-drives
  EXPECT_TRUE(fillBurnerLists(noDrives).drives.empty());
}

TEST(BurnerLists, RememberedChoicesFoundAgain) {
  // The shown name drops what comes before the first comma only.
  EXPECT_EQ(driveDisplayName("1,0,0 Writer Model"), u"0,0 Writer Model");
  EXPECT_EQ(driveDisplayName("stdio:/tmp/disc.iso"), u"stdio:/tmp/disc.iso");

  struct SpeedCase {
    int64_t remembered;
    size_t offered;
    int selected;
  };
  for (const SpeedCase& c : std::initializer_list<SpeedCase>{
           {16, 9, 5}, {40, 9, 8}, {24, 6, 0}, {7, 9, 0}, {-1, 9, 0}, {200, 17, 16}, {1, 0, -1}}) {
    EXPECT_EQ(selectSpeed(c.remembered, c.offered), c.selected) << c.remembered << " " << c.offered;
  }
  const std::vector<std::string> devices = {"/dev/sr0,A", "stdio:/tmp/d.iso"};
  EXPECT_EQ(selectDrive(devices, "stdio:/tmp/d.iso"), 1);
  EXPECT_EQ(selectDrive(devices, "A"), 0);  // the shown name is not the full name
  EXPECT_EQ(selectDrive({}, "A"), -1);
  EXPECT_EQ(speedFactorAt(8), 40);
  EXPECT_EQ(speedFactorAt(-1), 1);
}

TEST(BurnerOutput, ProgressAndProblems) {
  EXPECT_EQ(parseWrittenSectors("xorriso : UPDATE : Writing:       9584s   64.5%   fifo  83%"),
            9584);
  EXPECT_FALSE(parseWrittenSectors("xorriso : UPDATE :       1 files added in 1 seconds"));
  EXPECT_FALSE(parseWrittenSectors("Writing:  64.5%"));
  EXPECT_TRUE(isFinalizingLine("xorriso : UPDATE : Closing track/session. Working since 3 s"));
  EXPECT_EQ(problemText({"xorriso : NOTE : Tolerated problem event of severity 'SORRY'",
                         "libburn : SORRY : Cannot write desired amount. : No space left on device",
                         "xorriso : FAILURE : libburn indicates failure with writing."}),
            "Cannot write desired amount. : No space left on device");
  EXPECT_EQ(problemText({"Writing to 'stdio:/tmp/a.iso' completed successfully."}), "");
}

}  // namespace
}  // namespace zq
