#include "stub/restore_run.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "archive/catalogue_names.h"
#include "core/dos_time.h"
#include "core/files.h"
#include "core/known_folders.h"
#include "core/masks.h"
#include "core/paths.h"
#include "core/printable_text.h"
#include "core/shortened_path.h"
#include "core/system_helpers.h"
#include "core/text.h"
#include "programs/location_tags.h"
#include "stub/entry_paths.h"
#include "stub/record_times.h"
#include "stub/restore_table.h"
#include "stub/stub_texts.h"
#include "stub/undo_record.h"

namespace zq {
namespace {

// The progress line is this wide in the window's font (pixels).
constexpr int kProgressLineWidth = 315;

// A Quicken data file may bring the attachment entries stored under its
// name; those may in turn be data files. A crafted archive could make that
// chain loop, so it is followed this deep at most.
constexpr int kMaxQuickenDepth = 4;

constexpr std::string_view kQuicken = "Quicken";

// The location tags in the order they are restored: "normal" (back to the
// source folder when detected) first, then the special folders.
constexpr std::array<LocationTag, kSpecialLocationTags.size() + 1> kRestoredLocationTags = {{
    {kNormalLocationTag, u"", nullptr},
    kSpecialLocationTags[0],
    kSpecialLocationTags[1],
    kSpecialLocationTags[2],
    kSpecialLocationTags[3],
    kSpecialLocationTags[4],
    kSpecialLocationTags[5],
}};

// A view for planning runs: shows nothing, is never cancelled.
class SilentView : public ProgressView {
 public:
  void setTitle(const std::u16string&) override {}
  void setProgressText(const std::u16string&) override {}
  void setProgressBar(int) override {}
  void setInfoText(const std::u16string&) override {}
  int textWidth(std::u16string_view text) override { return static_cast<int>(text.size()); }
  void pump() override {}
  bool cancelled() override { return false; }
};

// A file temporaryNameIn made: "~zq-" + 16 hex digits + ".zqtmp".
bool isTemporaryName(std::u16string_view name) {
  if (name.size() != 26 || !name.starts_with(u"~zq-") || !name.ends_with(u".zqtmp")) return false;
  return std::all_of(name.begin() + 4, name.begin() + 20, [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
  });
}

// The restored file, counting what reached it.
class CountingSink : public ByteSink {
 public:
  explicit CountingSink(File& file) : file_(file) {}
  bool write(const void* data, size_t count) override {
    if (!file_.write(data, count)) return false;
    written_ += count;
    return true;
  }
  uint64_t written() const { return written_; }

 private:
  File& file_;
  uint64_t written_ = 0;
};

// How long a temporary file must have gone unwritten before it counts as
// left behind: a restore still running keeps writing to its own.
constexpr uint64_t kLeftoverAge = 60ull * 10'000'000;  // one minute in FILETIME units

}  // namespace

struct RestoreRun::Base {
  bool sourceFolders = false;  // each file back to its source folder
  std::u16string folder;
};

// What one pass over the records learns once and uses for every file: within
// a pass nothing but the pass itself changes the target folders.
struct RestoreRun::Pass {
  TargetGuard guard;
  std::unordered_set<std::u16string> readyFolders;  // made and cleaned of leftovers
};

RestoreRun::RestoreRun(ArchiveReader& reader, ProgressView& view, RestoreChoices choices,
                       bool planning)
    : reader_(reader),
      readAhead_(planning ? nullptr : std::make_unique<ReadAhead>(reader)),
      view_(view),
      choices_(std::move(choices)),
      planning_(planning) {}

bool RestoreRun::restoreEntries(std::u16string_view base, std::u16string_view tagmask,
                                bool initialresult, std::string_view programname) {
  Base where;
  where.sourceFolders = base.empty();
  where.folder = base;
  return extract(where, tagmask, initialresult, programname, 0);
}

bool RestoreRun::extract(const Base& base, std::u16string_view tagmask, bool initialresult,
                         std::string_view programname, int depth) {
  if (cancelled()) return false;
  bool result = initialresult;
  Pass pass;
  const std::vector<bool> wanted = labelsMatching(programname, tagmask);
  planFrom(0, wanted);
  const size_t count = reader_.recordCount();
  for (size_t i = 0; i < count; ++i) {
    if (!wanted[reader_.labelOf(i)]) continue;
    // Records are read as they come: an archive may hold far too many to
    // keep in memory.
    tfilerecord record;
    std::string why;
    if (!reader_.readRecord(i, record, &why)) {
      note(programname, u"record " + utf8ToWide(std::to_string(i)), why);
      result = false;
      break;
    }

    std::u16string target;
    // A name this computer cannot hold, or a target in a protected place,
    // costs that one file: it is listed, and every other file still goes
    // back. The problem line makes the program's outcome a failure.
    if (!targetOf(record, base, pass, target, why)) {
      note(programname, record.filename, "refused: " + why);
      continue;
    }
    if (planning_) {
      plan(target);
      result = true;
    } else {
      // The target holds the archive's names: shown harmless.
      view_.setProgressText(std::u16string(stubtext::kRestoring) +
                            maskControlCharacters(shortenPath(target, stubtext::kRestoring)));
      view_.setProgressBar(0);
      view_.pump();
      if (!restoreOne(i, record, target, pass, why)) {
        note(programname, record.filename, why);
        result = false;
        break;
      }
      result = true;
    }
    // A Quicken data file's attachment folder is stored under the data
    // file's name as tag; it goes next to the restored data file.
    if (programname == kQuicken && depth < kMaxQuickenDepth &&
        equalsNoCase(extensionOfPath(record.filename), u".qdf")) {
      extract(Base{false, folderOfPath(target)}, record.filename, true, kQuicken, depth + 1);
      planFrom(i + 1, wanted);
    }
    // Files not yet written when the user cancels are not restored.
    if (cancelled()) {
      result = false;
      break;
    }
  }
  return result;
}

bool RestoreRun::targetOf(const tfilerecord& record, const Base& base, Pass& pass,
                          std::u16string& target, std::string& why) {
  if (!isPlainName(record.filename, &why)) return false;
  std::u16string folder;
  if (base.sourceFolders) {
    if (!checkSourceFolder(record.sourcefolder, folder, &why)) return false;
  } else {
    std::vector<std::u16string> components;
    if (!splitRelativeFolder(record.relativefolder, components, &why)) return false;
    folder = addBackslash(base.folder);
    for (const auto& component : components) folder += component + u"\\";
  }
  target = folder + record.filename;
  return !pass.guard.isProtected(target, &why);
}

// The file is written to a temporary file beside the target and put in the
// target's place only when all of it is there: a failed or cancelled restore
// leaves the old file as it was.
bool RestoreRun::restoreOne(size_t index, const tfilerecord& record, const std::u16string& target,
                            Pass& pass, std::string& why) {
  Machine& machine = currentMachine();
  const std::u16string folder = folderOfPath(target);
  const std::string shown = printableText(target);

  FileInfo existing;
  const bool exists = machine.fileInfo(target, existing);
  if (exists && existing.isFolder) {
    why = shown + ": a folder of that name is in the way";
    return false;
  }
  if (!pass.readyFolders.contains(folder)) {
    // A folder this run makes lasts only once its parent is on the disk
    // (a folder that could not be made has nothing to keep).
    std::vector<std::u16string> parents;
    for (std::u16string missing = removeBackslash(folder);
         !missing.empty() && !folderExists(missing);
         missing = removeBackslash(folderOfPath(missing))) {
      if (!folderOfPath(missing).empty()) parents.push_back(folderOfPath(missing));
    }
    std::string error;
    if (!makeFolders(folder, &error)) {
      why = printableText(removeBackslash(folder)) + ": the folder cannot be created (" +
            printableText(utf8ToWide(error)) + ")";
      return false;
    }
    foldersToFlush_.insert(parents.begin(), parents.end());
    removeLeftovers(folder);
    pass.readyFolders.insert(folder);
  }
  const std::u16string temporary = temporaryNameIn(folder);
  std::string error;
  std::unique_ptr<File> file =
      machine.openFile(temporary, OpenMode::CreateNew, &error);
  if (!file) {
    why = shown + ": cannot be created" + (error.empty() ? "" : " (" + reasonAlone(error) + ")");
    return false;
  }

  RestoreOutcome outcome = RestoreOutcome::Restored;
  std::string reason;
  CountingSink sink(*file);
  if (record.filesize > 0) {
    RestoreHooks hooks;
    hooks.cancelled = [this] { return view_.cancelled(); };
    hooks.chunkRestored = [this](uint64_t restored, int64_t filesize) {
      const double percent = 100.0 * static_cast<double>(restored) / static_cast<double>(filesize);
      view_.setProgressBar(static_cast<int>(std::lround(std::clamp(percent, 0.0, 100.0))));
      view_.pump();
    };
    outcome = readAhead_->restoreFile(record, index, sink, hooks, &reason);
  }
  // A file that replaces one of the person's is on the disk before the
  // rename: a crash just after it must not leave an empty file where theirs
  // was. (A failed sync fails the close as well.) New files reach the disk
  // all at once at the end of the run (flushFolders): one flush each would
  // make a restore of thousands of files several times slower.
  if (outcome == RestoreOutcome::Restored && exists) file->sync();
  const bool closed = file->close();
  // The reason of a failed write ("the disk is full") without the
  // temporary file's name it begins with.
  const std::string writeError = reasonAlone(file->lastError());
  file.reset();
  if (outcome != RestoreOutcome::Restored || !closed) {
    machine.deleteFile(temporary);
    if (outcome == RestoreOutcome::Cancelled) {
      why = shown + ": cancelled; the file was left as it was";
    } else if (!writeError.empty()) {
      why = shown + ": " + writeError + "; the file was left as it was";
    } else if (outcome == RestoreOutcome::Failed) {
      why = shown + ": " + reason;
    } else {
      why = shown + ": the data could not be written completely (is the disk full?)";
    }
    return false;
  }
  // A damaged chunk can end a file early without an error from the reader:
  // only a file of the size its record tells may replace anything.
  const uint64_t expected = static_cast<uint64_t>(std::max<int64_t>(record.filesize, 0));
  if (sink.written() != expected) {
    machine.deleteFile(temporary);
    why = shown + ": damaged in the archive (" + std::to_string(sink.written()) + " of " +
          std::to_string(expected) + " bytes could be restored); the file was left as it was";
    return false;
  }

  // The person's own file goes into the undo record first; one that cannot
  // be kept is not replaced.
  std::string notKept;
  if (exists && undo_ && !undo_->keep(target, notKept)) {
    machine.deleteFile(temporary);
    why = shown + ": " + notKept + "; the file was left as it was";
    return false;
  }
  // A read-only file in the way is replaced like any other.
  const bool readOnly = exists && (existing.attributes & kAttrReadOnly) != 0;
  if (readOnly) machine.setAttributes(target, existing.attributes & ~kAttrReadOnly);
  if (!machine.moveFile(temporary, target, &error)) {
    if (readOnly) machine.setAttributes(target, existing.attributes);
    if (undo_) undo_->putBack(target);
    machine.deleteFile(temporary);
    why = shown + ": the existing file cannot be replaced (" + reasonAlone(error) + ")";
    return false;
  }
  // The three times are mostly one: each conversion asks the time zone rules.
  const uint64_t writeTime = daysToFileTime(record.writetime);
  const auto timeOf = [&](double days) {
    return days == record.writetime ? writeTime : daysToFileTime(days);
  };
  machine.setTimes(target, timeOf(record.creationtime), writeTime, timeOf(record.accesstime));
  machine.setAttributes(target, record.attributes);
  if (undo_) undo_->wrote(target);
  foldersToFlush_.insert(folder);
  ++filesRestored_;
  return true;
}

bool RestoreRun::flushFolders(std::string& why) {
  Machine& machine = currentMachine();
  std::set<uint64_t> flushedDrives;
  bool ok = true;
  for (const std::u16string& folder : foldersToFlush_) {
    // One flush puts a whole drive on the disk.
    FileInfo info;
    if (machine.fileInfo(folder, info) && !flushedDrives.insert(info.id.volume).second) continue;
    std::string error;
    if (!machine.flushFolder(folder, &error) && ok) {
      why = error;
      ok = false;
    }
  }
  foldersToFlush_.clear();
  return ok;
}

bool RestoreRun::makeFolders(std::u16string_view folder, std::string* error) {
  return undo_ ? undo_->createFolders(folder, error) : forceFolders(folder, error);
}

// The records an extract pass will restore from `first` on, in its order,
// so that their chunks are decoded while the files before them are written.
void RestoreRun::planFrom(size_t first, const std::vector<bool>& wanted) {
  if (!readAhead_) return;
  std::vector<size_t> upcoming;
  for (size_t i = first; i < reader_.recordCount(); ++i) {
    if (reader_.holdsData(i) && wanted[reader_.labelOf(i)]) upcoming.push_back(i);
  }
  readAhead_->plan(std::move(upcoming));
}

std::vector<bool> RestoreRun::labelsMatching(std::string_view programname,
                                             std::u16string_view tagmask) const {
  const std::vector<ArchiveReader::Label>& all = reader_.labels();
  std::vector<bool> wanted(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    wanted[i] = all[i].programname == programname &&
                matchesMaskList(tagmask, ansiToWide(all[i].tag));
  }
  return wanted;
}

bool RestoreRun::holdsAny(std::string_view programname, std::u16string_view tagmask) const {
  const std::vector<bool> wanted = labelsMatching(programname, tagmask);
  return std::find(wanted.begin(), wanted.end(), true) != wanted.end();
}

// A restore that was killed leaves its temporary files behind, and they can
// be gigabytes. The first time a run writes into a folder it removes those
// of its own naming that nothing has written to for a while.
void RestoreRun::removeLeftovers(const std::u16string& folder) {
  if (!cleanedFolders_.insert(wideLower(folder)).second) return;
  Machine& machine = currentMachine();
  std::vector<FolderEntry> listed;
  if (!machine.listFolder(removeBackslash(folder), listed)) return;
  const uint64_t now = unixToFileTime(std::time(nullptr));
  for (const FolderEntry& entry : listed) {
    if (entry.info.isFolder || !isTemporaryName(entry.name)) continue;
    if (entry.info.writeTime + kLeftoverAge > now) continue;
    machine.deleteFile(addBackslash(folder) + entry.name);
  }
}

void RestoreRun::note(std::string_view programname, std::u16string_view filename,
                      const std::string& why) {
  problems_.push_back(printableText(ansiToWide(programname)) + ": " + printableText(filename) +
                      ": " + why);
  plan_.refused.push_back(problems_.back());
}

void RestoreRun::plan(const std::u16string& target) {
  ++plan_.files;
  const std::u16string folder = removeBackslash(folderOfPath(target));
  const bool known = std::any_of(plan_.folders.begin(), plan_.folders.end(),
                                 [&](const std::u16string& f) { return equalsNoCase(f, folder); });
  if (!known) plan_.folders.push_back(folder);
}

PlannedTargets RestoreRun::takePlan() {
  PlannedTargets taken = std::move(plan_);
  plan_ = {};
  return taken;
}

void RestoreRun::restoreLocations(std::string_view programname) {
  const std::u16string name = ansiToWide(programname);
  view_.setInfoText(programname == kManualProgramName
                        ? std::u16string(stubtext::kRestoringManual)
                        : std::u16string(stubtext::kRestoring) + name + u" files...");
  const std::u16string chosen = addBackslash(choices_.destinationPath) + name + u"\\";
  bool ok = true;
  for (const LocationTag& location : kRestoredLocationTags) {
    const std::u16string tag = utf8ToWide(location.tag);
    Base base;
    if (!choices_.detectFolder) {
      base.folder = chosen + std::u16string(location.chosenSubFolder);
    } else if (location.specialFolder == nullptr) {
      base.sourceFolders = true;
    } else {
      base.folder = location.specialFolder();
      if (base.folder.empty()) {
        // Without the special folder these files have nowhere to go; an
        // empty base would send them back to their source folders instead.
        const bool any = std::any_of(labels().begin(), labels().end(), [&](const auto& l) {
          return l.programname == programname && equalsNoCase(ansiToWide(l.tag), tag);
        });
        if (!any) continue;
        problems_.push_back(std::string(programname) + ": the " + std::string(location.tag) +
                            " folder of this computer is unknown; its files were not restored");
        plan_.refused.push_back(problems_.back());
        ok = false;
        break;
      }
    }
    if (!extract(base, tag, true, programname, 0)) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    errortext = std::u16string(stubtext::kLocationErrorStart) + name +
                std::u16string(stubtext::kLocationErrorEnd);
  }
  restored = ok;
}

std::u16string RestoreRun::findEntryFileName(std::u16string_view tag) const {
  const std::vector<ArchiveReader::Label>& all = labels();
  std::vector<bool> wanted(all.size());
  for (size_t i = 0; i < all.size(); ++i) wanted[i] = equalsNoCase(ansiToWide(all[i].tag), tag);
  for (size_t i = 0; i < reader_.recordCount(); ++i) {
    if (!wanted[reader_.labelOf(i)]) continue;
    tfilerecord record;
    return reader_.readRecord(i, record, nullptr) ? record.filename : std::u16string();
  }
  return {};
}

std::u16string RestoreRun::shortenPath(std::u16string_view path, std::u16string_view prefix) {
  return shortenPathToFit(path, kProgressLineWidth - view_.textWidth(prefix), view_);
}

// ---------------------------------------------------------------- runs

namespace {

// The ticked entries in the order the run takes them: programs in table
// order, then the manual selection.
std::vector<const RestoreListEntry*> runOrder(const std::vector<RestoreListEntry>& list) {
  std::vector<const RestoreListEntry*> order;
  for (size_t row = 0; row < kCatalogueSize; ++row) {
    for (const auto& entry : list) {
      if (entry.ticked && entry.tableIndex == static_cast<int>(row)) order.push_back(&entry);
    }
  }
  for (const auto& entry : list) {
    if (entry.ticked && entry.tableIndex < 0) order.push_back(&entry);
  }
  return order;
}

}  // namespace

RunOutcome runRestore(ArchiveReader& reader, const std::vector<RestoreListEntry>& list,
                      const RestoreChoices& choices, ProgressView& view) {
  view.setTitle(std::u16string(stubtext::kRestoringTitle));
  view.setProgressText(std::u16string(stubtext::kGettingInformation));
  UndoRecord undo(undoFolder());
  RestoreRun run(reader, view, choices);
  run.setUndoRecord(&undo);
  // A chosen folder in a protected place gets no files (each is refused), so
  // it is not made either.
  if (!choices.detectFolder && !isProtectedTarget(addBackslash(choices.destinationPath))) {
    run.makeFolders(choices.destinationPath);
  }

  RunOutcome outcome;
  bool allRestored = true;
  std::u16string lastFailure;
  for (const RestoreListEntry* entry : runOrder(list)) {
    const size_t filesBefore = run.filesRestored();
    const size_t problemsBefore = run.problems().size();
    run.restored = false;
    run.errortext.clear();
    restorerFor(entry->name)(run, entry->name);

    ProgramOutcome program;
    program.name = entry->name;
    program.text = entry->text;
    program.restored = run.restored;
    program.errortext = run.errortext;
    // A file that could not be put back (a follow-on step such as attachments
    // or a second profile folder, whose result the restorer does not weigh)
    // makes the program's restore a failure: something the archive holds did
    // not come back.
    if (run.problems().size() > problemsBefore && program.restored) {
      program.restored = false;
      if (program.errortext.empty()) program.errortext = utf8ToWide(run.problems()[problemsBefore]);
      run.errortext = program.errortext;
      run.restored = false;
    }
    program.files = run.filesRestored() - filesBefore;
    program.problems.assign(run.problems().begin() + static_cast<ptrdiff_t>(problemsBefore),
                            run.problems().end());
    if (!run.restored) {
      allRestored = false;
      lastFailure = run.errortext;
    }
    outcome.programs.push_back(std::move(program));
    // A cancelled run stops here and is never a success.
    if (view.cancelled()) {
      allRestored = false;
      break;
    }
  }

  // The renames of the run last only once their folders are on the disk;
  // until then the run is no success.
  std::string flushError;
  if (!run.flushFolders(flushError)) {
    allRestored = false;
    lastFailure =
        std::u16string(stubtext::kNotOnDisk) + maskControlCharacters(utf8ToWide(flushError));
  }
  outcome.restored = allRestored && !outcome.programs.empty();
  outcome.title =
      std::u16string(outcome.restored ? stubtext::kRestoredTitle : stubtext::kFailedTitle);
  outcome.text = outcome.restored ? run.infotext : lastFailure;
  outcome.undoRecord = undo.folder();
  view.setProgressText({});
  view.setTitle(outcome.title);
  view.setInfoText(outcome.text);
  return outcome;
}

std::vector<ProgramPlan> planRestore(ArchiveReader& reader,
                                     const std::vector<RestoreListEntry>& list,
                                     const RestoreChoices& choices) {
  SilentView view;
  RestoreRun run(reader, view, choices, /*planning=*/true);
  std::vector<ProgramPlan> plans;
  for (const RestoreListEntry* entry : runOrder(list)) {
    run.restored = false;
    run.errortext.clear();
    restorerFor(entry->name)(run, entry->name);
    ProgramPlan plan;
    plan.name = entry->name;
    plan.text = entry->text;
    plan.restorable = run.restored;
    plan.errortext = run.errortext;
    plan.targets = run.takePlan();
    plans.push_back(std::move(plan));
  }
  return plans;
}

}  // namespace zq
