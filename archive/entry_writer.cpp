#include "archive/entry_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

#include "archive/run_log.h"
#include "core/dos_time.h"
#include "core/files.h"
#include "core/host_file.h"
#include "core/masks.h"
#include "core/paths.h"
#include "core/plain_names.h"
#include "core/shortened_path.h"
#include "core/text.h"

namespace zq {
namespace {

std::u16string accessText(const std::string& programName) {
  return u"An error occured accessing your " + utf8ToWide(programName) + u" data...\n\n";
}

// Why an entry was passed over, as its skip line says it.
constexpr std::u16string_view kSpecialEntry = u"not a file of data (a pipe, socket or device)";
constexpr std::u16string_view kDanglingLink = u"a link to nothing";
constexpr std::u16string_view kLinkLoop = u"a circle of links";
constexpr std::u16string_view kLinkToAncestor = u"a link back to a folder it lies in";
constexpr std::u16string_view kDeviceTree = u"a folder of the running system (/proc, /sys or /dev)";
constexpr std::u16string_view kDeviceName = u"a name Windows keeps for a device";
constexpr std::u16string_view kGone = u"gone before it could be read";

// "cannot be read (permission denied)" from the machine's "<path>: <reason>".
std::u16string unreadable(const std::string& error) {
  const size_t colon = error.rfind(": ");
  const std::string reason = colon == std::string::npos ? error : error.substr(colon + 2);
  return reason.empty() ? u"cannot be read" : u"cannot be read (" + utf8ToWide(reason) + u")";
}

}  // namespace

std::u16string shortenPath(std::u16string_view path, std::u16string_view prefix,
                           ProgressView& view) {
  return shortenPathToFit(path, kProgressLineWidth - view.textWidth(prefix), view);
}

EntryWriter::EntryWriter(ArchiveWriter& archive, ProgressView& view, RunLog& log,
                         EntryWriterSetup setup)
    : archive_(archive), view_(view), log_(log), setup_(std::move(setup)) {}

void EntryWriter::protectFile(std::u16string_view path) {
  Protected entry;
  entry.comparable = comparablePath(path);
  FileInfo info;
  if (currentMachine().fileInfo(path, info) && !info.isFolder) entry.id = info.id;
  protected_.push_back(std::move(entry));
}

bool EntryWriter::isProtected(std::u16string_view path, const FileInfo* info) const {
  const std::u16string comparable = comparablePath(path);
  for (const Protected& entry : protected_) {
    if (entry.comparable == comparable) return true;
    if (info != nullptr && !(entry.id == FileId{}) && entry.id == info->id) return true;
  }
  return false;
}

void EntryWriter::setErrorText(const std::u16string& text) {
  if (errorText_.empty()) errorText_ = text;
}

void EntryWriter::setInfoText(const std::u16string& text) { view_.setInfoText(text); }

bool EntryWriter::cancelled() const { return view_.cancelled(); }

void EntryWriter::fail(std::u16string text) { errorText_ = std::move(text); }

void EntryWriter::skip(std::u16string_view path, std::u16string_view reason) {
  skipped_.push_back(std::u16string(path) + u": " + std::u16string(reason));
  log_.writeLine(escapeLogText(u"[Skipped] " + skipped_.back()));
}

bool EntryWriter::addFile(const std::u16string& path, const std::u16string& relativeFolder,
                          const std::string& tag, const std::string& programName) {
  // A confirmed Cancel stops the run: nothing more is stored or logged.
  // So does a destination that refused data: the body is no longer whole.
  if (view_.cancelled() || destinationFailed_) return false;
  if (isProtected(path, nullptr)) return true;

  FileInfo info;
  if (!fileToStore(path, info)) return false;
  if (isProtected(path, &info)) return true;
  // Nothing to keep, and reading it could block: passed over, not stored empty.
  if (info.isSpecial) {
    skip(path, kSpecialEntry);
    return true;
  }

  // Times and attributes always come from the file itself; the data is read
  // from the snapshot when one holds it, and the size is that of the bytes
  // read, so the record always tells the length of what it stores.
  int64_t size = info.size == 0 ? -1 : static_cast<int64_t>(info.size);
  std::unique_ptr<File> input;
  if (size > 0) {
    std::u16string readPath = path;
    if (setup_.translatePath) {
      std::u16string snapshot = setup_.translatePath(path);
      if (!snapshot.empty()) readPath = std::move(snapshot);
    }
    std::string why;
    input = currentMachine().openFile(readPath, OpenMode::Read, &why);
    if (!input) {
      problem_ = why;
      skip(path, unreadable(why));
      fail(accessText(programName) + u"Access denied to:\n" + shortenPath(path, u"", view_) +
           u"\n\nMake sure you close any programs that might be accessing this file and then "
           u"try again.");
      return false;
    }
    if (readPath != path) {
      const int64_t snapshotSize = input->size();
      if (snapshotSize >= 0) size = snapshotSize == 0 ? -1 : snapshotSize;
    }
  }

  tfilerecord record;
  record.filename = nameOfPath(path);
  record.relativefolder = relativeFolder;
  record.sourcefolder = folderOfPath(path);
  record.tag = tag;                  // the encoder cuts it to 255
  record.programname = programName;  // and this to 60
  record.filesize = size;
  record.attributes = static_cast<uint8_t>(info.attributes & 0xFF);
  record.creationtime = fileTimeToDays(info.creationTime);
  record.writetime = fileTimeToDays(info.writeTime);
  record.accesstime = fileTimeToDays(info.accessTime);
  record.compressible = isCompressibleName(record.filename) ? 1 : 0;
  // Stored as it is; but a Windows computer cannot take the name, so the
  // restore will refuse this file. The log says so now.
  if (std::string why; !isPlainName(record.filename, &why)) {
    log_.writeLine(escapeLogText(u"[Name Windows cannot hold] " + path + u": " + utf8ToWide(why)));
  }

  const std::u16string_view verb = setup_.backupEdition ? u"Backing up " : u"Archiving ";
  view_.setProgressText(std::u16string(verb) + shortenPath(path, verb, view_));

  StoreHooks hooks;
  hooks.cancelled = [this] { return view_.cancelled(); };
  // Logged once its chunks are all in the archive, which with worker threads
  // can be during a later file.
  hooks.written = [this, path, size](const tfilerecord& stored) {
    log_.writeLine(
        escapeLogText((setup_.backupEdition ? u"[Backed up] " : u"[Archived] ") + path));
    if (stored.filesize != size) {
      log_.writeLine(escapeLogText(u"[Changed during the backup] " + path));
    }
  };
  hooks.chunkStored = [this](uint64_t position, int64_t fileSize) {
    if (fileSize > 0) {
      const double share = static_cast<double>(position) / static_cast<double>(fileSize);
      view_.setProgressBar(static_cast<int>(std::lround(std::min(share, 1.0) * 100.0)));
    }
    view_.pump();
  };
  std::string why;
  const StoreOutcome outcome = archive_.storeFile(std::move(record), input.get(), hooks, &why);
  // The file's own reason ("...: a device error") says more than the
  // writer's account of what it saw.
  if (outcome == StoreOutcome::ReadFailed) {
    problem_ = input && !input->lastError().empty() ? input->lastError()
                                                     : wideToUtf8(path) + ": " + why;
  }
  if (input) input->close();
  if (outcome == StoreOutcome::ReadFailed) skip(path, unreadable(input ? input->lastError() : ""));

  switch (outcome) {
    case StoreOutcome::Stored:
      return true;
    case StoreOutcome::Cancelled:
      return false;
    case StoreOutcome::ReadFailed:
      fail(accessText(programName) + u"Unable to read from file: \n" +
           shortenPath(path, u"", view_));
      return false;
    case StoreOutcome::WriteFailed:
      destinationRefused();
      return false;
  }
  return false;
}

bool EntryWriter::fileToStore(const std::u16string& path, FileInfo& info) {
  if (isDeviceName(path)) {
    problem_ = wideToUtf8(path) + ": " + hostErrorText(kErrNotRegularFile);
    return false;
  }
  if (!currentMachine().fileInfo(path, info, &problem_)) return false;
  if (info.isFolder) {
    problem_ = wideToUtf8(path) + ": " + hostErrorText(EISDIR);
    return false;
  }
  return true;
}

bool EntryWriter::finishStoring() {
  if (destinationFailed_) return false;
  if (archive_.finishPending()) return true;
  destinationRefused();
  return false;
}

void EntryWriter::destinationRefused() {
  destinationFailed_ = true;
  fail(u"Unable to write to destination.  Is it possible the disk is full?");
}

bool EntryWriter::addFolder(const std::u16string& folder, const std::u16string& masks,
                            const std::u16string& exclusions, const std::u16string& relativeFolder,
                            const std::string& tag, const std::string& programName, bool recurse) {
  FolderPathGuard guard;
  VisitedFolders visited;
  unreadInWalk_.clear();
  if (!walk(folder, masks, exclusions, relativeFolder, tag, programName, recurse, guard,
            visited)) {
    return false;
  }
  // A file that could not be read fails the walk, but only at its end: the
  // files after it are stored, and each one passed over has its line.
  if (unreadInWalk_.empty()) return true;
  errorText_ = unreadInWalk_;
  problem_ = unreadProblemInWalk_;
  return false;
}

bool EntryWriter::walk(const std::u16string& folder, const std::u16string& masks,
                       const std::u16string& exclusions, const std::u16string& relativeFolder,
                       const std::string& tag, const std::string& programName, bool recurse,
                       FolderPathGuard& guard, VisitedFolders& visited) {
  if (!folderExists(folder)) {
    FileInfo what;
    if (currentMachine().fileInfo(removeBackslash(folder), what, &problem_)) {
      problem_ = wideToUtf8(folder) + ": " + hostErrorText(ENOTDIR);
    }
    return false;
  }
  if (view_.cancelled()) return false;

  FileInfo self;
  currentMachine().fileInfo(removeBackslash(folder), self);
  if (deviceTrees_.contains(self)) {
    skip(removeBackslash(folder), kDeviceTree);
    return true;
  }
  FolderPathGuard::Scope scope(guard, self.id);
  if (!scope.entered()) {
    skip(removeBackslash(folder), kLinkToAncestor);
    return true;
  }
  // Reached before by another road: its files are stored already.
  if (!(self.id == FileId{}) && !visited.insert({self.id.volume, self.id.index}).second) {
    return true;
  }

  std::vector<FolderEntry> entries;
  if (!currentMachine().listFolder(folder, entries)) return true;

  const std::u16string base = addBackslash(folder);
  for (const BrokenLink& link : currentMachine().brokenLinks(folder)) {
    if (!exclusions.empty() && matchesMaskList(exclusions, link.name)) continue;
    if (matchesMaskList(masks, link.name)) skip(base + link.name, link.loop ? kLinkLoop : kDanglingLink);
  }
  for (const FolderEntry& entry : entries) {
    if (!exclusions.empty() && matchesMaskList(exclusions, entry.name)) continue;
    const std::u16string full = base + entry.name;
    if (entry.info.isFolder) {
      if (!recurse) continue;
      const std::u16string sub =
          relativeFolder.empty() ? entry.name : relativeFolder + u"\\" + entry.name;
      if (!walk(full, masks, exclusions, sub, tag, programName, true, guard, visited)) {
        return false;
      }
      continue;
    }
    if (!matchesMaskList(masks, entry.name)) continue;
    // A host name with a "\" in it has no Windows path: it would be looked
    // for in a folder that is not there.
    if (entry.name.find(u'\\') != std::u16string::npos) {
      problem_ = wideToUtf8(full) + ": " + hostErrorText(kErrBackslashInName);
      return false;
    }
    if (isDeviceName(full)) {
      skip(full, kDeviceName);
      continue;
    }
    const size_t skippedBefore = skipped_.size();
    if (!addFile(full, relativeFolder, tag, programName)) {
      if (view_.cancelled() || destinationFailed_) return false;
      if (skipped_.size() == skippedBefore) {
        skip(full, kGone);  // listed a moment ago
      } else if (unreadInWalk_.empty()) {
        unreadInWalk_ = errorText_;
        unreadProblemInWalk_ = problem_;
      }
      problem_.clear();  // a file passed over is no reason for the run to fail
      continue;
    }
    if (tag == "aim" && wideLower(entry.name) == u"settings.xml" &&
        !storeAimLogs(full, programName, guard)) {
      return false;
    }
  }
  return true;
}

bool EntryWriter::storeAimLogs(const std::u16string& settingsFile, const std::string& programName,
                               FolderPathGuard& guard) {
  if (!setup_.aimLogSettings) return true;
  std::u16string logFolder;
  std::string logTag;
  if (!setup_.aimLogSettings(settingsFile, logFolder, logTag)) return true;
  if (logFolder.empty() || !folderExists(logFolder)) return true;
  // The log folder is a walk of its own (its files go elsewhere under
  // their own tag); the path it is reached from still ends any circle.
  VisitedFolders visited;
  return walk(logFolder, u"*", u"", u"", logTag, programName, true, guard, visited);
}

}  // namespace zq
