// The scheduled backup's work item: one per edition, named by the
// application title, starting the program with "-auto" at the chosen time.
// The wizard renews it at the end of every interactive run while the
// schedule is on, and deletes it when the schedule was switched off; an
// unattended run never changes it.
//
// The system's scheduler stands behind a small interface, so the rules here
// do not depend on how the host keeps its timers (systemd user timers on
// Linux, wizard/systemd_timers.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/run_log.h"
#include "archive/edition.h"
#include "wizard/schedule.h"
#include "wizard/settings.h"

namespace zq {

struct WorkItem {
  std::u16string name;                 // the application title
  std::string program;                 // host path of the program file
  std::vector<std::string> arguments;  // "-auto", then the machine it works on
  std::string workingDirectory;        // the program's folder, no trailing "/"
  std::u16string comment;              // "Scheduled backup for " + title
  ScheduleChoice trigger;
};

class TaskScheduler {
 public:
  virtual ~TaskScheduler() = default;
  // Makes sure the scheduler runs: 0 when it does, else a system error
  // number (the scheduler cannot be started from here).
  virtual int start() = 0;
  // True when the scheduler runs now and takes changes at once.
  virtual bool running() = 0;
  // Creates the work item, replacing one of the same name. False with a
  // reason when it could not be stored.
  virtual bool save(const WorkItem& item, std::string& error) = 0;
  // Deletes the work item of that name; a missing one is no error.
  virtual bool remove(std::u16string_view name, std::string& error) = 0;
};

// The scheduler of this computer's user (systemd user timers below the
// user's configuration folder).
std::unique_ptr<TaskScheduler> userTaskScheduler();

// What the scheduled start runs: the program file and the machine folder it
// is told to work on.
struct ScheduledProgram {
  std::string program;        // host path of the running program file
  std::string machineFolder;  // host folder of the machine (--machine)
};

// The work item for the settings' schedule.
WorkItem scheduledWorkItem(const Settings& settings, Edition edition,
                           const ScheduledProgram& program);

// Everything the end of an interactive run needs to change the work item.
struct ScheduleUpdate {
  std::shared_ptr<TaskScheduler> scheduler;
  Edition edition = Edition::Transfer;
  ScheduledProgram program;
  // Seconds since the epoch now; the host's clock when empty.
  std::function<int64_t()> clock;
};

int startTaskScheduler(TaskScheduler& scheduler);

// Replaces the work item by one for the settings' schedule. The run log
// names the first start, says when the scheduler will only take it at the
// next login, or tells why it could not be stored. Nothing is shown.
void createScheduledTask(const ScheduleUpdate& update, const Settings& settings, RunLog& log);

// Deletes the work item (a failure is only written to the run log).
void deleteScheduledTask(const ScheduleUpdate& update, RunLog& log);

// The end of an interactive run: renews the work item while the schedule is
// checked, or deletes it when the schedule was on at load and no longer is.
void updateScheduledTask(const ScheduleUpdate& update, const Settings& settings, RunLog& log);

// Log texts.
inline constexpr std::u16string_view kNextScheduledRunText = u"Next scheduled backup: ";
inline constexpr std::u16string_view kScheduleAtLoginText =
    u"The scheduled backup takes effect at your next login (no service manager of yours runs "
    u"now).";
inline constexpr std::u16string_view kScheduleFailedText = u"The backup could not be scheduled: ";
inline constexpr std::u16string_view kUnscheduleFailedText =
    u"The scheduled backup could not be removed: ";

}  // namespace zq
