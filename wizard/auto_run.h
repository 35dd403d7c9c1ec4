// The unattended run ("zarvoquilloprime -auto", as the scheduled task starts
// it): load the saved settings, prepare the archive's name and destination,
// assemble the collecting steps and run the backup without a user. Progress
// and the result texts go to a progress view (the console view when there is
// no window); the exit status says whether the run succeeded.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "archive/backup_run.h"
#include "archive/run_log.h"
#include "collectors/collector_table.h"
#include "archive/edition.h"
#include "core/machine_choice.h"
#include "core/progress_view.h"
#include "delivery/ftp_upload.h"
#include "selection/result_tree.h"
#include "wizard/scheduled_task.h"
#include "wizard/settings.h"

namespace zq {

// The archive's file name as the name edit holds it: ".exe" appended unless
// the text already ends in it (letter case ignored).
std::u16string withExeExtension(std::u16string_view name);

// The name the archive is written under: with the date stamp, today's date
// as "yyyymmdd" goes in front of the final ".exe" (Archive.exe ->
// Archive20240131.exe). `fileName` already ends in ".exe".
std::u16string stampedArchiveName(std::u16string_view fileName, bool dateStamp,
                                  const LocalDateTime& today);

struct PreparedArchive {
  DestinationKind destination = DestinationKind::Drive;
  std::u16string archiveFileName;
  // Destination folder + name (drive), the program's folder + name (disc);
  // empty for FTP.
  std::u16string archivePath;
};

// Prepares the archive name and destination as the wizard does before a run.
// Appends ".exe" to settings.backupFileName itself (the edit), so the saved
// settings keep it. `programFolder` is the Windows path of the program's own
// folder (where a disc image is put together).
PreparedArchive prepareArchive(Settings& settings, const LocalDateTime& today,
                               std::u16string_view programFolder);

// The FTP choices of the settings, for an archive of this name.
FtpTarget ftpTarget(const Settings& settings, std::u16string_view archiveFileName);

struct AutoRunSetup {
  Edition edition = Edition::Transfer;
  // Host path of the restore program copied to the front of the archive.
  std::string stubPath;
  // Windows path of the program's folder.
  std::u16string programFolder;
  // The clock for the date stamp and the log; the host's local time when empty.
  std::function<LocalDateTime()> clock;
  // The burning tool run for the disc destination.
  std::string burnerProgram = "xorriso";
  // Where the archive body moves to a companion file; 0 keeps the run's
  // own 4 GiB (tests lower it).
  int64_t companionThreshold = 0;
  // The collectors this build has, by catalogue row.
  CollectorTable collectors = programCollectors();
  // The scheduled task that interactive runs renew or delete.
  ScheduleUpdate schedule;
  // How long an FTP wait may last; zero: the standard three minutes.
  std::chrono::milliseconds ftpTimeLimit{0};
};

struct AutoRunOutcome {
  bool ran = false;  // the backup run was started (false: refused before it)
  BackupResult result;
  // The failure headline and reason when the run was refused before it began.
  std::u16string title;
  std::u16string info;
  // For the terminal: what went wrong beneath the user's texts.
  std::string problem;
  bool succeeded() const { return ran && result.succeeded; }
};

// The exit statuses of an unattended run, as schedulers and scripts read them.
inline constexpr int kExitWhole = 0;    // the archive was written with every file
inline constexpr int kExitFailed = 1;   // no archive was written
inline constexpr int kExitPartial = 3;  // the archive was written, but files were skipped
int exitStatus(const AutoRunOutcome& outcome);

// What a run needs besides the settings, beyond the choices of the user.
struct RunHooks {
  bool automatedRun = false;
  // Called when the run starts: saves the settings the run works with.
  std::function<void()> saveSettings;
  // Called after a collection that succeeded in an interactive run: renews
  // or removes the scheduled task and notes it in the run log.
  std::function<void(RunLog&)> updateSchedule;
  // The disc destination's step (discBurnStep); without it a disc run is
  // refused as one without a writer.
  BurnStep burnArchive;
};

// The backup run over loaded settings and a prepared archive, as the window
// and the unattended run both start it: refuses a destination this version
// cannot serve, assembles the collecting steps (`tree` holds the searched
// files; may be empty) and runs the backup. `settings` and `tree` must
// outlive the call.
AutoRunOutcome runPrepared(const AutoRunSetup& setup, Settings& settings,
                           const PreparedArchive& prepared, const ResultTree& tree,
                           const RunHooks& hooks, ProgressView& view);

// One unattended run on the current machine: the edition's saved settings,
// then the search (when a file-type group is selected) and the backup run.
// Everything the user would see goes to the view.
AutoRunOutcome runAutomated(const AutoRunSetup& setup, ProgressView& view);

// The host folder of the running program.
std::string programHostFolder();

// The setup of the installed program on the current machine: this build's
// edition, "stub.dat" beside the running program, the program's folder, the
// user's task scheduler starting this program file (the caller names the
// machine folder it is to work on). False, with the reason, when "stub.dat"
// is missing.
bool installedSetup(AutoRunSetup& setup, std::string& problem);

// The program's "-auto" start: opens the chosen machine, finds "stub.dat"
// beside the running program, runs with a console view and returns the exit
// status (0 success, 1 failure).
// Opens the machine named by the option (or the default one), makes it
// current and fills `setup` for the installed program; on failure says why
// on stderr and returns false.
bool openInstalledSetup(std::string_view machineOption, MachineChoice& choice,
                        AutoRunSetup& setup);

int automatedMain(std::string_view machineOption);

}  // namespace zq
