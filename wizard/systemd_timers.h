// The work item as a systemd user timer: "<name>.service" starts the
// program, "<name>.timer" starts the service at the chosen time, and a link
// in "timers.target.wants" enables the timer, all in the user's unit folder
// (the unit names are the work item's name escaped as systemd-escape does).
// The user's service manager runs only while the user is logged in, so the
// backup runs only then; Persistent=true catches up a start missed while
// the computer was off at the next login.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/scheduled_task.h"

namespace zq {

// A text as a unit name part: "/" becomes "-", every byte other than ASCII
// letters, digits, ":", "_" and "." (and a leading ".") becomes "\xNN".
std::string systemdEscape(std::string_view text);

// "*-*-* 19:30:00", "Wed *-*-* 19:30:00", "*-*-28 19:30:00".
std::string onCalendarText(const ScheduleChoice& trigger);

// The unit files' contents.
std::string serviceUnitText(const WorkItem& item);
std::string timerUnitText(const WorkItem& item);

struct SystemdTimerSetup {
  // The user's unit folder, for example ~/.config/systemd/user.
  std::string unitFolder;
  // Whether the user's service manager runs now.
  std::function<bool()> managerRunning;
  // Runs "systemctl --user ..." with these arguments; its exit status.
  std::function<int(const std::vector<std::string>&)> systemctl;
};

// The folder and manager of the user running this program: the unit folder
// below $XDG_CONFIG_HOME (else ~/.config), the manager's socket below
// $XDG_RUNTIME_DIR, and the real systemctl.
SystemdTimerSetup userSystemdSetup();

class SystemdTimers : public TaskScheduler {
 public:
  explicit SystemdTimers(SystemdTimerSetup setup);
  int start() override;
  bool running() override;
  // Writes both units and the link, then has a running manager read them and
  // (re)start the timer.
  bool save(const WorkItem& item, std::string& error) override;
  // Stops the timer, removes the link and both units, and has a running
  // manager forget them.
  bool remove(std::u16string_view name, std::string& error) override;

  std::string timerPath(std::u16string_view name) const;
  std::string servicePath(std::u16string_view name) const;
  std::string wantsLinkPath(std::u16string_view name) const;

 private:
  SystemdTimerSetup setup_;
};

}  // namespace zq
