#include "wizard/auto_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "collectors/aim.h"
#include "core/console_view.h"
#include "core/event_loop.h"
#include "core/host_file.h"
#include "core/machine.h"
#include "core/machine_choice.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "core/text.h"
#include "core/typed_path.h"
#include "delivery/ftp_upload.h"
#include "selection/disk_search.h"
#include "selection/file_types.h"
#include "selection/manual_selection.h"
#include "selection/searched_files.h"
#include "selection/tree_zvb.h"
#include "wizard/archive_name.h"
#include "wizard/build_edition.h"
#include "wizard/disc_destination.h"
#include "wizard/wizard_flow.h"

namespace zq {
namespace {

constexpr std::u16string_view kNoDestinationText = u"You haven't chosen a destination path!";

std::u16string failureHeadline(Edition edition) {
  return edition == Edition::Backup ? u"Unable to complete backup."
                                    : u"Unable to create transfer archive...";
}

std::u16string digits(int value, size_t width) {
  std::u16string text = utf8ToWide(std::to_string(value));
  while (text.size() < width) text.insert(text.begin(), u'0');
  return text;
}

AutoRunOutcome refuse(Edition edition, ProgressView& view, std::u16string_view info) {
  AutoRunOutcome out;
  out.title = failureHeadline(edition);
  out.info = std::u16string(info);
  view.setTitle(out.title);
  view.setInfoText(out.info);
  return out;
}

// The host folder of the running program.
std::string runningProgramFolder() {
  const std::string text = runningProgramPath();
  const size_t slash = text.rfind('/');
  return slash == std::string::npos ? std::string() : text.substr(0, slash == 0 ? 1 : slash);
}

bool isHostFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::u16string withExeExtension(std::u16string_view name) {
  std::u16string text(name);
  if (text.size() < 4 || wideLower(text.substr(text.size() - 4)) != u".exe") text += u".exe";
  return text;
}

std::u16string stampedArchiveName(std::u16string_view fileName, bool dateStamp,
                                  const LocalDateTime& today) {
  if (!dateStamp) return std::u16string(fileName);
  const size_t keep = fileName.size() >= 4 ? fileName.size() - 4 : 0;
  return std::u16string(fileName.substr(0, keep)) + digits(today.year, 4) + digits(today.month, 2) +
         digits(today.day, 2) + u".exe";
}

PreparedArchive prepareArchive(Settings& settings, const LocalDateTime& today,
                               std::u16string_view programFolder) {
  settings.backupFileName = withExeExtension(trimmedFileName(settings.backupFileName));
  PreparedArchive out;
  out.destination = settings.destination;
  out.archiveFileName = stampedArchiveName(settings.backupFileName, settings.dateStamp, today);
  switch (settings.destination) {
    case DestinationKind::Drive:
      out.archivePath = addBackslash(typedPathToWindows(settings.destinationPath, currentMachine())) +
                        out.archiveFileName;
      break;
    case DestinationKind::Disc:
      out.archivePath = addBackslash(programFolder) + out.archiveFileName;
      break;
    case DestinationKind::Ftp:
      break;
  }
  return out;
}

FtpTarget ftpTarget(const Settings& settings, std::u16string_view archiveFileName) {
  FtpTarget target;
  target.server = settings.ftpServer;
  target.port = settings.ftpPort;
  target.userName = settings.ftpUserName;
  target.password = settings.ftpPassword;
  target.folder = settings.ftpDirectory;
  target.fileName = std::u16string(archiveFileName);
  target.passive = settings.ftpPassive;
  return target;
}

std::string programHostFolder() { return runningProgramFolder(); }

bool installedSetup(AutoRunSetup& setup, std::string& problem) {
  const std::string folder = runningProgramFolder();
  setup.edition = builtEdition();
  setup.stubPath = folder + "/stub.dat";
  setup.programFolder = currentMachine().windowsPath(folder);
  setup.schedule.scheduler = userTaskScheduler();
  setup.schedule.edition = setup.edition;
  setup.schedule.program.program = runningProgramPath();
  if (isHostFile(setup.stubPath)) return true;
  problem = "the restore program \"" + setup.stubPath + "\" is missing; it must lie beside the program";
  return false;
}

AutoRunOutcome runPrepared(const AutoRunSetup& setup, Settings& settings,
                           const PreparedArchive& prepared, const ResultTree& tree,
                           const RunHooks& hooks, ProgressView& view) {
  const Edition edition = setup.edition;
  // Checked before anything is written: an archive under a short key could
  // never be opened by the restore program, and a name with a folder part
  // would land outside the chosen folder.
  if (settings.encrypt) {
    if (auto problem = passphraseProblem(settings.passphrase, currentMachine().ansiCodePage())) {
      return refuse(edition, view, *problem);
    }
  }
  if (auto problem = archiveFileNameProblem(settings.backupFileName)) {
    return refuse(edition, view, *problem);
  }
  switch (prepared.destination) {
    case DestinationKind::Ftp:
      break;
    case DestinationKind::Disc:
      if (!hooks.burnArchive) return refuse(edition, view, kNoBurnerChosenText);
      break;
    case DestinationKind::Drive:
      if (settings.destinationPath.empty()) return refuse(edition, view, kNoDestinationText);
      break;
  }

  BackupJob job;
  job.backupEdition = edition == Edition::Backup;
  job.archivePath = prepared.archivePath;
  job.stubPath = setup.stubPath;
  job.encrypt = settings.encrypt;
  job.passphrase = settings.passphrase;
  job.selection = settings.selection;
  job.collectors = collectorSteps(settings.selection, setup.collectors);
  // Ticked items that were deleted since do not count: the trailer says
  // "manual files present" only when something will be stored.
  job.manualPresent = !settings.manualSelection.checkedItems().empty();
  job.collectManual = [&settings](Entries& entries) {
    return collectManualSelection(entries, settings.manualSelection.checkedItems());
  };
  if (!tree.empty()) {
    job.collectSearched = [&settings, &tree](Entries& entries) {
      return collectSearchedFiles(entries, tree, settings.selection, settings.checkedTypes);
    };
  }
  job.shadowCopy = settings.shadowCopy && settings.shadowCopyAllowed;
  // AIM's settings name the folder its conversation logs are kept in.
  job.aimLogSettings = readAimLogSettings;
  job.automatedRun = hooks.automatedRun;
  job.autoclose = settings.autoClose;
  job.saveSettings = hooks.saveSettings;
  job.updateSchedule = hooks.updateSchedule;
  if (setup.clock) job.clock = setup.clock;
  if (prepared.destination == DestinationKind::Disc) job.burnArchive = hooks.burnArchive;
  if (setup.companionThreshold > 0) job.companionThreshold = setup.companionThreshold;

  std::unique_ptr<FtpUpload> upload;
  if (prepared.destination == DestinationKind::Ftp) {
    upload = std::make_unique<FtpUpload>(ftpTarget(settings, prepared.archiveFileName),
                                         setup.stubPath, view);
    if (setup.ftpTimeLimit.count() > 0) upload->timeLimit = setup.ftpTimeLimit;
    job.upload = upload.get();
  }

  AutoRunOutcome out;
  out.ran = true;
  out.result = runBackup(job, view);
  out.title = out.result.title;
  out.info = out.result.info;
  out.problem = out.result.problem;
  return out;
}

AutoRunOutcome runAutomated(const AutoRunSetup& setup, ProgressView& view) {
  const Edition edition = setup.edition;
  const LocalDateTime today = setup.clock ? setup.clock() : localNow();
  Settings settings;
  settings.checkedTypes = initialFileTypeChecks();
  loadSettings(settings, edition);
  view.setInfoText(u"");
  const PreparedArchive prepared = prepareArchive(settings, today, setup.programFolder);

  // The disc page as the wizard fills it at creation, with the remembered
  // writer; a computer without one cannot burn.
  RunHooks hooks;
  DiscDestination disc;
  if (prepared.destination == DestinationKind::Disc) {
    disc = openDiscDestination(settings, setup.burnerProgram, currentEventLoop());
    if (disc.lists.drive < 0) return refuse(edition, view, kNoBurnerChosenText);
    hooks.burnArchive = discBurnStep(*disc.burner, discChoice(disc, settings), setup.programFolder);
  }

  // A file-type group is selected: the tree the user left at the last
  // interactive run is searched again before the backup.
  ResultTree tree;
  if (settings.fileTypesAtLoad) {
    std::string why;
    if (!loadResultTree(resultTreeFilePath(), tree, why)) {
      AutoRunOutcome out = refuse(edition, view, kAutomatedSearchFailedText);
      out.problem = why;
      return out;
    }
    view.setInfoText(u"Searching folder:");
    DiskSearch search(tree, searchPatternList(settings.selection, settings.checkedTypes), view,
                      kProgressLineWidth);
    if (!search.searchSavedTree()) {
      AutoRunOutcome out;
      out.problem = "cancelled during the search";
      return out;
    }
    if (tree.empty()) return refuse(edition, view, kNothingFoundText);
  }

  hooks.automatedRun = true;
  hooks.saveSettings = [&settings, edition] {
    SaveOptions options;
    options.automatedRun = true;
    saveSettings(settings, edition, options);
  };
  return runPrepared(setup, settings, prepared, tree, hooks, view);
}

bool openInstalledSetup(std::string_view machineOption, MachineChoice& choice,
                        AutoRunSetup& setup) {
  std::string error;
  std::unique_ptr<Machine> machine = openMachineFromOption(machineOption, choice, error);
  if (!machine) {
    std::fprintf(stderr, "zarvoquilloprime: %s\n", error.c_str());
    return false;
  }
  setCurrentMachine(std::move(machine));
  if (!installedSetup(setup, error)) {
    std::fprintf(stderr, "zarvoquilloprime: %s\n", error.c_str());
    return false;
  }
  return true;
}

int exitStatus(const AutoRunOutcome& outcome) {
  if (!outcome.succeeded()) return kExitFailed;
  return outcome.result.skipped.empty() ? kExitWhole : kExitPartial;
}

int automatedMain(std::string_view machineOption) {
  MachineChoice choice;
  AutoRunSetup setup;
  if (!openInstalledSetup(machineOption, choice, setup)) return 1;

  ConsoleView::catchInterrupt();
  ConsoleView view;
  const AutoRunOutcome outcome = runAutomated(setup, view);
  view.endLine();
  for (const std::u16string& line : outcome.result.skipped) {
    std::printf("Skipped: %s\n", printableText(line).c_str());
  }
  // A problem the run showed below its texts is not said twice.
  const bool shown = outcome.info.find(utf8ToWide(outcome.problem)) != std::u16string::npos;
  if (!outcome.problem.empty() && !shown) {
    std::fprintf(stderr, "zarvoquilloprime: %s\n", outcome.problem.c_str());
  }
  if (outcome.ran && !outcome.result.logPath.empty()) {
    const std::string log = currentMachine().hostPath(outcome.result.logPath);
    std::printf("Log: %s\n",
                log.empty() ? wideToUtf8(outcome.result.logPath).c_str() : log.c_str());
  }
  return exitStatus(outcome);
}

}  // namespace zq
