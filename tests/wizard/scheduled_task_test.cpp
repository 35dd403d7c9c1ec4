// The scheduled backup as systemd user units: their names, their contents
// as systemd itself reads them, when the timer first starts, the files that
// creating, renewing and deleting leave, and the end-of-run rule of the
// backup run. Nothing is written below the real user's configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>

#include "archive/backup_run.h"
#include "core/text.h"
#include "testing/recording_view.h"
#include "testing/run_program.h"
#include "tests/archive/backup_test_support.h"
#include "wizard/schedule.h"
#include "wizard/scheduled_task.h"
#include "wizard/systemd_timers.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::readHost;
using testing::writeHost;

const std::string kTitleUnit = "Quillo\\x20Transfer\\x20Prime";

// The host's local time zone for one scope.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

// Every file and link below a folder, with its contents or link target.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_symlink()) {
      out[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      out[name] = readHost(entry.path().string());
    } else {
      out[name + "/"] = "";
    }
  }
  return out;
}

TEST(SystemdEscape, LikeTheSystemsTool) {
  const std::pair<std::string, std::string> cases[] = {
      {"Quillo Transfer Prime", "Quillo\\x20Transfer\\x20Prime"},
      {"Zarvo Backup Prime", "Zarvo\\x20Backup\\x20Prime"},
      {"a.b:c_d09", "a.b:c_d09"},
      {".hidden.x", "\\x2ehidden.x"},
      {"a/b-c", "a-b\\x2dc"},
      {"\xc3\xbc\\%", "\\xc3\\xbc\\x5c\\x25"},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(systemdEscape(text), want) << text;
    const ProgramRun tool = runProgram({"/usr/bin/systemd-escape", "--", text});
    if (tool.exitCode == 0) {
      EXPECT_EQ(tool.out, want + "\n") << text;
    }
  }
}

// A scratch computer's program folder and unit folder, with a stand-in for
// the program whose name holds what unit files treat specially.
class UnitFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    programFolder_ = scratch_.sub("prog 100% $HOME");
    program_ = programFolder_ + "/zarvo quillo prime";
    fs::create_directories(programFolder_);
    fs::copy_file("/bin/true", program_);
    units_ = scratch_.sub("config/systemd/user");
    setup_.unitFolder = units_;
    setup_.managerRunning = [this] { return managerRuns_; };
    setup_.systemctl = [this](const std::vector<std::string>& words) {
      std::string line;
      for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
      commands_.push_back(line);
      return 0;
    };
  }

  WorkItem item(ScheduleKind kind, int day, int hour, int minute) {
    Settings s;
    s.schedule = static_cast<int64_t>(kind);
    s.when = day;
    s.hour = hour % 12;
    s.ampm = hour / 12;
    s.minute = minute / 5;
    return scheduledWorkItem(s, Edition::Transfer,
                             {program_, scratch_.sub("wine prefix\n$x\\y")});
  }

  // systemd's own reading of the units; empty when they pass, the reason
  // the check cannot run here otherwise (in `skip`).
  std::string verify(std::string& skip) {
    if (!fs::exists("/usr/bin/systemd-analyze")) {
      skip = "systemd-analyze is not installed";
      return {};
    }
    const std::string runtime = scratch_.sub("runtime");
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const ProgramRun run = runProgram(
        {"/usr/bin/systemd-analyze", "verify", "--user", "--man=no",
         units_ + "/" + kTitleUnit + ".timer", units_ + "/" + kTitleUnit + ".service"},
        {"XDG_RUNTIME_DIR=" + runtime, "SYSTEMD_LOG_COLOR=0"});
    if (run.exitCode != 0 && run.err.find("initialize manager") != std::string::npos) {
      skip = "systemd-analyze cannot start an offline manager here: " + run.err;
      return {};
    }
    if (run.exitCode == 0 && run.err.find(kTitleUnit) == std::string::npos) return {};
    return "status " + std::to_string(run.exitCode) + ": " + run.err + run.out;
  }

  ScratchDir scratch_{"zq-units"};
  std::string programFolder_, program_, units_;
  bool managerRuns_ = true;
  std::vector<std::string> commands_;
  SystemdTimerSetup setup_;
};

TEST_F(UnitFolder, UnitsOfEveryKindPassTheSystemsCheck) {
  SystemdTimers timers(setup_);
  const WorkItem items[] = {item(ScheduleKind::Daily, -1, 0, 0),
                            item(ScheduleKind::Weekly, 3, 19, 30),
                            item(ScheduleKind::Monthly, 27, 12, 55),
                            item(ScheduleKind::Monthly, 0, 23, 5)};
  for (const WorkItem& w : items) {
    std::string error;
    ASSERT_TRUE(timers.save(w, error)) << error;
    std::string skip;
    const std::string problems = verify(skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(problems, "") << onCalendarText(w.trigger);
  }

  const std::string service = readHost(units_ + "/" + kTitleUnit + ".service");
  EXPECT_NE(service.find("Description=Scheduled backup for Quillo Transfer Prime\n"),
            std::string::npos);
  EXPECT_NE(service.find("WorkingDirectory=" + scratch_.path() + "/prog 100%% $HOME\n"),
            std::string::npos)
      << service;
  EXPECT_NE(service.find("ExecStart=\"" + scratch_.path() +
                         "/prog 100%% $HOME/zarvo quillo prime\" \"-auto\" "
                         "\"--machine\" \"" +
                         scratch_.path() + "/wine prefix\\x0a$$x\\\\y\"\n"),
            std::string::npos)
      << service;
  const std::string timer = readHost(units_ + "/" + kTitleUnit + ".timer");
  EXPECT_NE(timer.find("\nOnCalendar=*-*-01 23:05:00\n"), std::string::npos) << timer;
  EXPECT_NE(timer.find("\nPersistent=true\n"), std::string::npos)
      << timer;
  EXPECT_NE(timer.find("\nWantedBy=timers.target\n"), std::string::npos) << timer;
}

// The first start as systemd computes it from the timer's OnCalendar=, and
// as the wizard computes it, in a zone with summer time.
TEST_F(UnitFolder, FirstStartIsWhereSystemdPutsIt) {
  const char* zone = "Europe/Berlin";
  ScopedTimeZone tz(zone);
  struct Case {
    LocalDateTime now;
    ScheduleKind kind;
    int day, hour, minute;
    const char* want;
  };
  const Case cases[] = {
      // Midnight from 23:59:40; noon later today.
      {{2024, 1, 15, 23, 59, 40}, ScheduleKind::Daily, 0, 0, 0, "Tue 2024-01-16 00:00:00 CET"},
      {{2024, 1, 15, 10, 0, 0}, ScheduleKind::Daily, 0, 12, 0, "Mon 2024-01-15 12:00:00 CET"},
      // Wednesday 7:30 PM from Monday 10:00; Monday 10:00 from within that minute.
      {{2024, 1, 15, 10, 0, 0}, ScheduleKind::Weekly, 3, 19, 30, "Wed 2024-01-17 19:30:00 CET"},
      {{2024, 1, 15, 10, 0, 20}, ScheduleKind::Weekly, 1, 10, 0, "Mon 2024-01-22 10:00:00 CET"},
      // The 28th, after it this month, in a short February; the 1st over a year's end.
      {{2024, 2, 28, 12, 0, 0}, ScheduleKind::Monthly, 27, 11, 55, "Thu 2024-03-28 11:55:00 CET"},
      {{2023, 2, 27, 8, 0, 0}, ScheduleKind::Monthly, 27, 9, 0, "Tue 2023-02-28 09:00:00 CET"},
      {{2024, 12, 31, 23, 0, 0}, ScheduleKind::Monthly, 0, 0, 0, "Wed 2025-01-01 00:00:00 CET"},
      // The clock skips 02:00-03:00 on 2026-03-29: not on that day.
      {{2026, 3, 29, 1, 0, 0}, ScheduleKind::Daily, 0, 2, 30, "Mon 2026-03-30 02:30:00 CEST"},
      {{2026, 3, 29, 1, 30, 0}, ScheduleKind::Daily, 0, 3, 0, "Sun 2026-03-29 03:00:00 CEST"},
      {{2026, 3, 28, 12, 0, 0}, ScheduleKind::Weekly, 0, 2, 30, "Sun 2026-04-05 02:30:00 CEST"},
      // The clock shows 02:00-03:00 twice on 2026-10-25: the first time only.
      {{2026, 10, 25, 1, 0, 0}, ScheduleKind::Daily, 0, 2, 30, "Sun 2026-10-25 02:30:00 CEST"},
      {{2026, 10, 25, 2, 40, 0}, ScheduleKind::Daily, 0, 2, 30, "Mon 2026-10-26 02:30:00 CET"},
  };
  const bool haveTool = fs::exists("/usr/bin/systemd-analyze");
  if (!haveTool) std::printf("systemd-analyze is not installed: only our side is checked\n");
  for (const Case& c : cases) {
    const std::optional<int64_t> now = momentOf(c.now);
    ASSERT_TRUE(now);
    const WorkItem w = item(c.kind, c.day, c.hour, c.minute);
    const std::time_t first = static_cast<std::time_t>(firstRunTime(w.trigger, *now));
    std::tm parts{};
    localtime_r(&first, &parts);
    char ours[64];
    std::strftime(ours, sizeof(ours), "%a %Y-%m-%d %H:%M:%S %Z", &parts);
    EXPECT_EQ(std::string(ours), c.want) << onCalendarText(w.trigger);
    if (!haveTool) continue;
    const ProgramRun run = runProgram({"/usr/bin/systemd-analyze", "calendar",
                                       "--base-time=@" + std::to_string(*now), "--iterations=1",
                                       onCalendarText(w.trigger)},
                                      {std::string("TZ=") + zone, "SYSTEMD_COLORS=0"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("Next elapse: ") + c.want + "\n"), std::string::npos)
        << onCalendarText(w.trigger) << "\n"
        << run.out;
  }
  // Away from the clock's changes, a daily start is the next run time of
  // the chosen hour and minute.
  EXPECT_EQ(localTimeOf(firstRunTime(item(ScheduleKind::Daily, 0, 19, 30).trigger,
                                     *momentOf({2024, 1, 15, 10, 0, 0}))),
            (nextRunTime(19, 30, {2024, 1, 15, 10, 0, 0})));
}

TEST_F(UnitFolder, CreateRenewAndDeleteLeaveExactlyTheirFiles) {
  // Another program's timer in the same folder stays as it is.
  writeHost(units_ + "/other.timer", "[Timer]\nOnCalendar=daily\n");
  fs::create_directories(units_ + "/timers.target.wants");
  fs::create_symlink(units_ + "/other.timer", units_ + "/timers.target.wants/other.timer");
  const auto others = filesBelow(units_);

  SystemdTimers timers(setup_);
  std::string error;
  ASSERT_TRUE(timers.save(item(ScheduleKind::Weekly, 3, 19, 30), error)) << error;
  auto files = filesBelow(units_);
  EXPECT_EQ(files.size(), others.size() + 3);
  EXPECT_EQ(files["timers.target.wants/" + kTitleUnit + ".timer"],
            "-> " + units_ + "/" + kTitleUnit + ".timer");
  EXPECT_NE(files[kTitleUnit + ".timer"].find("OnCalendar=Wed *-*-* 19:30:00\n"),
            std::string::npos);
  EXPECT_EQ(commands_, (std::vector<std::string>{"daemon-reload", "restart " + kTitleUnit +
                                                                      ".timer"}));

  // Renewed with another schedule: the same files, the new trigger.
  commands_.clear();
  ASSERT_TRUE(timers.save(item(ScheduleKind::Monthly, 0, 0, 0), error)) << error;
  const auto renewed = filesBelow(units_);
  EXPECT_EQ(renewed.size(), files.size());
  for (const auto& [name, content] : files) EXPECT_EQ(renewed.count(name), 1u) << name;
  EXPECT_NE(renewed.at(kTitleUnit + ".timer").find("OnCalendar=*-*-01 00:00:00\n"),
            std::string::npos);
  EXPECT_EQ(commands_.size(), 2u);

  commands_.clear();
  ASSERT_TRUE(timers.remove(u"Quillo Transfer Prime", error)) << error;
  EXPECT_EQ(filesBelow(units_), others);
  EXPECT_EQ(commands_, (std::vector<std::string>{"stop " + kTitleUnit + ".timer",
                                                 "daemon-reload"}));
  // Deleting what is not there is no error.
  ASSERT_TRUE(timers.remove(u"Quillo Transfer Prime", error)) << error;

  // Without a running manager the files are written all the same, and
  // nobody is asked to read them.
  managerRuns_ = false;
  commands_.clear();
  ASSERT_TRUE(timers.save(item(ScheduleKind::Daily, 0, 8, 0), error)) << error;
  EXPECT_EQ(filesBelow(units_).size(), others.size() + 3);
  ASSERT_TRUE(timers.remove(u"Quillo Transfer Prime", error)) << error;
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(filesBelow(units_), others);

  // A program path that systemd would refuse is not written at all.
  WorkItem quoted = item(ScheduleKind::Daily, 0, 8, 0);
  quoted.program = programFolder_ + "/say \"hi\"";
  EXPECT_FALSE(timers.save(quoted, error));
  EXPECT_NE(error.find("say \"hi\""), std::string::npos) << error;
  EXPECT_EQ(filesBelow(units_), others);

  // A unit folder that cannot be made: a reason, no files.
  writeHost(scratch_.sub("blocked"), "a file");
  setup_.unitFolder = scratch_.sub("blocked/systemd/user");
  SystemdTimers blocked(setup_);
  EXPECT_FALSE(blocked.save(item(ScheduleKind::Daily, 0, 8, 0), error));
  EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

// The end of a backup run on a sample computer: what the settings and the
// way the program was started make of the timer, and what the log says.
class EndOfRun : public testing::SampleComputer {
 protected:
  void SetUp() override {
    SampleComputer::SetUp();
    program_ = scratch_.sub("bin/zarvoquilloprime");
    writeHost(program_, "#!/bin/sh\n");
    fs::permissions(program_, fs::perms::owner_exec, fs::perm_options::add);
    timerSetup_.unitFolder = scratch_.sub("units");
    timerSetup_.managerRunning = [this] { return managerRuns_; };
    timerSetup_.systemctl = [](const std::vector<std::string>&) { return 0; };
  }

  // One run with the schedule settings; the timer files afterwards.
  std::map<std::string, std::string> run(const Settings& s, bool automated, std::string& log) {
    ScheduleUpdate update;
    update.scheduler = std::make_shared<SystemdTimers>(timerSetup_);
    update.program = {program_, prefix_};
    update.clock = [] { return *momentOf({2024, 1, 15, 10, 0, 0}); };
    BackupJob job;
    job.archivePath = u"C:\\Backups\\Home.exe";
    job.stubPath = stubPath_;
    job.automatedRun = automated;
    job.updateSchedule = [&](RunLog& log) { updateScheduledTask(update, s, log); };
    RecordingView view;
    const BackupResult result = runBackup(job, view);
    EXPECT_TRUE(result.succeeded) << result.problem;
    log = readHost(host(result.logPath));
    return fs::exists(timerSetup_.unitFolder) ? filesBelow(timerSetup_.unitFolder)
                                              : std::map<std::string, std::string>{};
  }

  std::string program_;
  SystemdTimerSetup timerSetup_;
  bool managerRuns_ = true;
};

TEST_F(EndOfRun, OnlyInteractiveRunsChangeTheTimer) {
  ScopedTimeZone tz("UTC");
  Settings on;
  on.scheduleBackup = true;
  on.schedule = 1;  // weekly, Wednesday, 7:30 PM
  on.when = 3;
  on.hour = 7;
  on.minute = 6;
  on.ampm = 1;
  Settings off;
  off.scheduledAtLoad = true;
  Settings neverOn;

  std::string log;
  // An unattended run leaves no timer, and none is removed by one.
  EXPECT_TRUE(run(on, true, log).empty());
  auto files = run(on, false, log);
  EXPECT_EQ(files.size(), 4u);  // two units, the wants folder and its link
  EXPECT_NE(log.find("Next scheduled backup: 1/17/2024 7:30:00 PM<br>\r\n--<br>"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(wideToUtf8(kScheduleAtLoginText)), std::string::npos);

  EXPECT_EQ(run(off, true, log), files);
  EXPECT_EQ(run(neverOn, false, log), files);  // no schedule at load: nothing to delete
  EXPECT_EQ(run(off, false, log).size(), 1u);   // only the empty wants folder is left

  managerRuns_ = false;
  EXPECT_EQ(run(on, false, log).size(), 4u);
  EXPECT_NE(log.find(wideToUtf8(kScheduleAtLoginText) + "<br>\r\n--<br>"), std::string::npos)
      << log;

  // A scheduler that refuses: the run still succeeds, the log says why.
  writeHost(scratch_.sub("file"), "");
  timerSetup_.unitFolder = scratch_.sub("file/units");
  EXPECT_TRUE(run(on, false, log).empty());
  EXPECT_NE(log.find(wideToUtf8(kScheduleFailedText) + "cannot create "), std::string::npos)
      << log;
}

}  // namespace
}  // namespace zq
