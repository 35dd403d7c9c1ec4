#include "wizard/scheduled_task.h"

#include <ctime>

#include "core/text.h"

namespace zq {
namespace {

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

int64_t clockNow(const ScheduleUpdate& update) {
  return update.clock ? update.clock() : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

WorkItem scheduledWorkItem(const Settings& settings, Edition edition,
                           const ScheduledProgram& program) {
  WorkItem item;
  item.name = std::u16string(applicationTitle(edition));
  item.program = program.program;
  item.arguments = {"-auto"};
  if (!program.machineFolder.empty()) {
    item.arguments.push_back("--machine");
    item.arguments.push_back(program.machineFolder);
  }
  item.workingDirectory = folderOf(program.program);
  item.comment = u"Scheduled backup for " + item.name;
  item.trigger = scheduleChoice(settings);
  return item;
}

int startTaskScheduler(TaskScheduler& scheduler) { return scheduler.start(); }

void createScheduledTask(const ScheduleUpdate& update, const Settings& settings, RunLog& log) {
  if (!update.scheduler) return;
  TaskScheduler& scheduler = *update.scheduler;
  startTaskScheduler(scheduler);
  const WorkItem item = scheduledWorkItem(settings, update.edition, update.program);
  std::string error;
  if (!scheduler.save(item, error)) {
    log.writeLine(escapeLogText(std::u16string(kScheduleFailedText) + utf8ToWide(error)));
    return;
  }
  const int64_t first = firstRunTime(item.trigger, clockNow(update));
  log.writeLine(escapeLogText(std::u16string(kNextScheduledRunText) +
                              userDateTimeText(localTimeOf(first))));
  if (!scheduler.running()) log.writeLine(escapeLogText(kScheduleAtLoginText));
}

void deleteScheduledTask(const ScheduleUpdate& update, RunLog& log) {
  if (!update.scheduler) return;
  std::string error;
  if (!update.scheduler->remove(applicationTitle(update.edition), error)) {
    log.writeLine(escapeLogText(std::u16string(kUnscheduleFailedText) + utf8ToWide(error)));
  }
}

void updateScheduledTask(const ScheduleUpdate& update, const Settings& settings, RunLog& log) {
  if (settings.scheduleBackup) {
    createScheduledTask(update, settings, log);
  } else if (settings.scheduledAtLoad) {
    deleteScheduledTask(update, log);
  }
}

}  // namespace zq
