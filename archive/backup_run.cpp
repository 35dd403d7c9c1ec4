#include "archive/backup_run.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "archive/byte_io.h"
#include "archive/chunk_pipeline.h"
#include "archive/chunk_writer.h"
#include "archive/companion.h"
#include "archive/scratch_file.h"
#include "archive/shadow_copy_steps.h"
#include "core/blowfish.h"
#include "core/files.h"
#include "core/host_file_lock.h"
#include "core/machine.h"
#include "core/paths.h"
#include "core/strings.h"
#include "core/system_helpers.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr std::u16string_view kWriteFailedText =
    u"Unable to write to destination.  Is it possible the disk is full?";
constexpr std::u16string_view kDestinationBusyText =
    u"Another backup is writing to this destination right now.  Please wait until it has "
    u"finished and try again.";

std::u16string count(int64_t n) { return utf8ToWide(std::to_string(n)); }

// The headline and information of the finished run.
void resultTexts(bool backupEdition, bool disc, BackupResult& r) {
  if (!r.succeeded) {
    if (r.burnFailed) {
      r.title = u"Unable to burn the archive to CD/DVD...";
    } else {
      r.title =
          backupEdition ? u"Unable to complete backup." : u"Unable to create transfer archive...";
    }
    r.info = r.cancelled ? u"" : r.errorText;
    // The file and the machine's reason go below the user's text.
    if (!r.cancelled && !r.problem.empty()) {
      r.info += (r.info.empty() ? u"" : u"\n\n") + utf8ToWide(r.problem);
    }
    return;
  }
  const std::u16string n = count(r.recordCount);
  if (disc) {
    const std::u16string automatic =
        u"insert the disc into the destination computer and the wizard will automatically run "
        u"and guide you through restoring your files.";
    if (backupEdition) {
      r.title = u"The backup archive was burned successfully!";
      r.info = u"A total of " + n +
               u" files were backed up.\n\nTo restore the backup simply " + automatic;
    } else {
      r.title = u"The transfer archive was burned successfully!";
      r.info = u"You may now " + automatic;
    }
    return;
  }
  if (backupEdition) {
    r.title = u"The backup was created successfully!";
    r.info = u"A total of " + n +
             u" files were backed up.\n\nTo restore the backup simply run the executable backup "
             u"file on the computer you wish to restore to.";
    if (r.split) {
      r.info +=
          u"  The Backup was was more than 4GB in size and therefore had to be split into 2 "
          u"files.\n\nThe backup files are located here:\n" +
          r.archivePath + u"\n" + r.companionPath;
    } else {
      r.info += u"\n\nThe Backup is located here:\n" + r.archivePath;
    }
    return;
  }
  r.title = u"The transfer archive was created successfully!";
  r.info = u"A total of " + n +
           u" files were archived.\n\nYou may now run the executable transfer archive on the "
           u"destination computer and let the wizard guide you through restoring your files.\n\n";
  if (r.split) {
    r.info +=
        u"The transfer archive was was more than 4GB in size and had to be split into 2 "
        u"files.\n\nThe transfer archives are located here:\n" +
        r.archivePath + u"\n" + r.companionPath;
  } else {
    r.info += u"The Transfer Archive is located here:\n" + r.archivePath;
  }
}

// The closing message of a run that passed files over counts them.
std::u16string skippedText(bool backupEdition, size_t skipped) {
  const std::u16string verb = backupEdition ? u"backed up" : u"archived";
  return skipped == 1
             ? u"1 file could not be " + verb + u" and was skipped; the log tells why."
             : count(static_cast<int64_t>(skipped)) + u" files could not be " + verb +
                   u" and were skipped; the log lists each one and why.";
}

// The file's own reason for its latest failure; `what` after its name when
// it has none.
std::string reasonOf(const File& file, std::string_view path, std::string_view what) {
  const std::string reason = file.lastError();
  return reason.empty() ? std::string(path) + ": " + std::string(what) : reason;
}

// Writes the restore program to the front of a new file of the machine and
// leaves it open for more. Null, with the reason in `problem`, on failure.
// `claim`, when set, is asked once the folder exists and before the file is
// created; false stops here (it sets its own reason).
std::unique_ptr<File> writeStub(const std::string& stubPath, const std::u16string& target,
                                int64_t& size, std::string& problem,
                                const std::function<bool()>& claim = {}) {
  HostFileSource stub;
  std::string why;
  if (!stub.open(stubPath, &why)) {
    problem = why;
    return nullptr;
  }
  size = stub.size();
  const std::u16string folder = folderOfPath(target);
  if (!folder.empty() && !forceFolders(folder, &why)) {
    problem = why;
    return nullptr;
  }
  if (claim && !claim()) return nullptr;
  std::unique_ptr<File> out = currentMachine().openFile(target, OpenMode::Write, &why);
  if (!out) {
    problem = why;
    return nullptr;
  }
  std::vector<uint8_t> buffer(1 << 16);
  uint64_t done = 0;
  while (size >= 0 && done < static_cast<uint64_t>(size)) {
    const size_t n = stub.readAt(done, buffer.data(), buffer.size());
    if (n == 0) break;
    if (!out->write(buffer.data(), n)) {
      problem = reasonOf(*out, wideToUtf8(target), "cannot be written");
      return nullptr;
    }
    done += n;
  }
  if (size < 0 || done != static_cast<uint64_t>(size)) {
    problem = stubPath + ": the restore program cannot be read";
    return nullptr;
  }
  return out;
}

// The records of every stored file wait for the end of the body on disk
// beside `hostPath` rather than in memory, so a backup of a million files
// needs no more memory than one of a thousand. Where no scratch file can be
// made (a machine without host files) they wait in memory.
void keepRecordsOnDisk(ArchiveWriter& writer, const std::string& hostPath) {
  if (hostPath.empty()) return;
  if (std::unique_ptr<ScratchFile> file = ScratchFile::createBeside(hostPath, nullptr)) {
    writer.keepRecordsIn(std::move(file));
  }
}

// The host's folder for temporary files, for what an upload keeps aside.
std::string hostTemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

class Run {
 public:
  Run(const BackupJob& job, ProgressView& view) : job_(job), view_(view) {
    result_.archivePath = job.archivePath;
    temp_ = job.archivePath + std::u16string(kPartialSuffix);
    stubTemp_ = job.archivePath + u".stub" + std::u16string(kPartialSuffix);
    companion_ = companionPath(job.archivePath);
    companionAside_ = companion_ + u".old" + std::u16string(kPartialSuffix);
  }

  BackupResult run() {
    const LocalDateTime now = job_.clock ? job_.clock() : localNow();
    if (log_.start(applicationTitle(editionOf(job_.backupEdition)), now)) result_.logPath = log_.path();
    view_.setProgressText(u"Initializing...");
    view_.pump();
    if (job_.saveSettings) job_.saveSettings();

    std::unique_ptr<TShadowCopy> shadow;
    PathTranslator translator;
    if (job_.shadowCopy && (isWindowsXP() || isNewerThanXP())) {
      shadow = takeShadowCopy(view_, job_.archivePath, job_.sleep);
    }
    if (shadow) {
      // A file the snapshot does not hold (made after it was taken) is read
      // where it is.
      translator = [copy = shadow.get()](std::u16string_view path) {
        std::u16string snapshot;
        FileInfo info;
        const bool held = copy->translatePath(path, snapshot) &&
                          currentMachine().fileInfo(snapshot, info) && !info.isFolder;
        return held ? snapshot : std::u16string();
      };
    }

    const bool written = job_.upload ? uploadArchive(*job_.upload, std::move(translator))
                                     : writeArchive(std::move(translator));
    shadow.reset();  // the snapshots go as soon as the files are read
    if (archive_) archive_.reset();  // closed before the temporary file goes
    result_.succeeded = written && !result_.cancelled;
    // A run that found the destination busy leaves the other run's files alone.
    if (!result_.succeeded && !job_.upload && ownsTemporary_) {
      currentMachine().deleteFile(temp_);
      currentMachine().deleteFile(stubTemp_);
    }
    finish();
    return std::move(result_);
  }

 private:
  // Everything from the stub copy to the archive in its place. False on
  // any failure or Cancel.
  bool writeArchive(PathTranslator translator) {
    if (job_.archivePath.empty()) {
      result_.problem = "no archive path";
      return false;
    }
    int64_t stubSize = 0;
    archive_ = writeStub(job_.stubPath, temp_, stubSize, result_.problem,
                         [this] { return lockTemporary(); });
    if (!archive_) return false;

    FileSink sink(*archive_);
    ArchiveWriter writer(sink, stubSize, job_.encrypt, keyText(), threads());
    keepRecordsOnDisk(writer, currentMachine().hostPath(temp_));
    std::string why;
    const bool ended = writeBody(writer, std::move(translator), &why);
    if (!ended && why.empty()) return false;  // a collection that failed or was cancelled
    // On the disk before it takes the archive's name, so that a crash
    // after the run cannot leave an archive that is renamed but empty.
    const bool synced = ended && archive_->sync();
    const std::string syncError = synced ? "" : archive_->lastError();
    const bool closed = archive_->close();
    if (!ended || !synced || !closed) {
      result_.errorText = std::u16string(kWriteFailedText);
      result_.problem = !ended    ? archiveReason(why)
                        : !synced ? archiveReason("cannot be written to the disk")
                                  : archiveReason("cannot be closed");
      archive_.reset();
      return false;
    }
    archive_.reset();
    result_.recordCount = static_cast<int64_t>(writer.recordCount());

    const bool split = writer.bodyLength() >= job_.companionThreshold;
    const bool placed = job_.burnArchive ? burn(split) : split ? placeSplit() : place();
    if (!job_.automatedRun && job_.updateSchedule) job_.updateSchedule(log_);
    return placed;
  }

  // The archive file's reason for its latest failure (a full disk), else
  // `what` after its name.
  std::string archiveReason(std::string_view what) const {
    return archive_ ? reasonOf(*archive_, wideToUtf8(temp_), what)
                    : wideToUtf8(temp_) + ": " + std::string(what);
  }

  std::string keyText() const {
    return job_.encrypt ? keyTextFromPassphrase(wideToAnsi(job_.passphrase)) : "";
  }
  unsigned threads() const {
    return job_.chunkThreads == 0 ? defaultChunkThreads() : job_.chunkThreads;
  }

  // One run per destination: the temporary file is locked for the whole
  // run, so a second run on the same archive stops before it writes
  // anything, and the lock goes with its holder however that ends. A
  // machine without host files has nothing to lock.
  bool lockTemporary() {
    const std::string host = currentMachine().hostPath(temp_);
    if (!host.empty()) {
      bool busy = false;
      std::string why;
      if (!tempLock_.tryLock(host, busy, why)) {
        result_.errorText =
            std::u16string(busy ? kDestinationBusyText : kWriteFailedText);
        result_.problem = wideToUtf8(temp_) + ": " + (busy ? "another run is writing it" : why);
        // A file that could not even be opened is not another run's.
        ownsTemporary_ = !busy;
        return false;
      }
    }
    ownsTemporary_ = true;
    return true;
  }

  // The collection, the records and the trailer through the writer. False
  // with `why` empty when the collection failed or was cancelled (its
  // reason is in the result), with `why` set when the end could not be
  // written.
  bool writeBody(ArchiveWriter& writer, PathTranslator translator, std::string* why) {
    EntryWriterSetup setup;
    setup.backupEdition = job_.backupEdition;
    setup.translatePath = std::move(translator);
    setup.aimLogSettings = job_.aimLogSettings;
    EntryWriter entries(writer, view_, log_, std::move(setup));
    if (!job_.upload) {
      for (const std::u16string& own :
           {job_.archivePath, temp_, companion_, stubTemp_, companionAside_}) {
        entries.protectFile(own);
      }
    }
    entries.clearErrorText();

    bool collected = collect(entries);
    // Files whose chunks are still being compressed are written (and
    // logged) before the outcome is told, whatever ended the collection.
    if (!entries.finishStoring()) collected = false;
    result_.errorText = entries.errorText();
    result_.skipped = entries.skipped();
    if (!collected) result_.problem = entries.problem();
    if (job_.upload && entries.destinationFailed()) result_.errorText = job_.upload->errorText();
    if (!job_.upload && entries.destinationFailed()) {
      result_.problem = archiveReason("the destination did not take the data");
    }
    if (view_.cancelled()) result_.cancelled = true;
    if (!collected || result_.cancelled) return false;

    view_.setProgressBar(0);
    view_.setInfoText(u"");
    view_.setProgressText(u"Backing up file information...");
    view_.pump();
    tarchivetrailer trailer;
    trailer.productname = std::string(kArchiveProductName);
    trailer.versiontext = std::string(kArchiveVersionText);
    for (size_t i = 0; i < kCatalogueSize; ++i) trailer.programpresent[i] = job_.selection[i];
    trailer.manualpresent = job_.manualPresent ? 1 : 0;
    if (writer.writeEnd(trailer, why)) return true;
    if (why->empty()) *why = "the records could not be written";
    return false;
  }

  // The archive streamed to an upload: the restore program, the body, the
  // end, then the transfer completed (and split when it reached 4 GiB).
  // Nothing local is created, moved or deleted.
  bool uploadArchive(ArchiveUpload& upload, PathTranslator translator) {
    const bool ok = streamArchive(upload, std::move(translator));
    upload.close();
    if (view_.cancelled()) result_.cancelled = true;
    return ok && !result_.cancelled;
  }

  bool streamArchive(ArchiveUpload& upload, PathTranslator translator) {
    int64_t stubSize = 0;
    // The upload's own text tells what went wrong with it; nothing is added.
    if (!upload.open(stubSize)) {
      result_.errorText = upload.errorText();
      return false;
    }
    ArchiveWriter writer(upload.sink(), stubSize, job_.encrypt, keyText(), threads());
    keepRecordsOnDisk(writer, hostTemporaryFolder() + "/zarvoquilloprime");
    std::string why;
    if (!writeBody(writer, std::move(translator), &why)) {
      if (!why.empty()) result_.errorText = upload.errorText();
      return false;
    }
    result_.recordCount = static_cast<int64_t>(writer.recordCount());
    const bool split = writer.bodyLength() >= job_.companionThreshold;
    if (!upload.finish(split)) {
      result_.errorText = upload.errorText();
      return false;
    }
    result_.archivePath = upload.location();
    if (split) {
      result_.split = true;
      result_.companionPath = upload.companionLocation();
    }
    if (!job_.automatedRun && job_.updateSchedule) job_.updateSchedule(log_);
    return true;
  }

  // The steps in order; false at the first that fails.
  bool collect(EntryWriter& entries) {
    auto step = [&](const CollectStep& collect) {
      if (view_.cancelled()) return false;
      // Each step's failure is told with its own reason, not one an
      // earlier step left behind after it had succeeded.
      entries.clearErrorText();
      const bool ok = collect && collect(entries);
      // A destination that refused data leaves an unusable body, whatever
      // the collector made of the failed add.
      return ok && !entries.destinationFailed() && !view_.cancelled();
    };
    for (const CollectorStep& collector : job_.collectors) {
      const int index = catalogueIndex(collector.name);
      if (index < 0 || !job_.selection[static_cast<size_t>(index)]) continue;
      if (!step(collector.collect)) return false;
    }
    if (job_.manualPresent && !step(job_.collectManual)) return false;
    if (job_.collectSearched && !step(job_.collectSearched)) return false;
    entries.clearErrorText();
    return true;
  }

  // The finished body takes the archive's name. A companion left by an
  // earlier, larger archive of the same name would be read in its place,
  // so it goes; one that cannot go is told, not passed over.
  bool place() {
    std::string why;
    if (!currentMachine().moveFile(temp_, job_.archivePath, &why)) {
      result_.problem =
          wideToUtf8(job_.archivePath) + ": cannot be replaced (" + reasonAlone(why) + ")";
      return false;
    }
    if (fileExists(companion_) && companionEndsInTrailer() &&
        !currentMachine().deleteFile(companion_, &why)) {
      result_.problem = "the archive was written, but the old companion could not be deleted: " +
                        why;
    }
    return flushArchiveFolder();
  }

  // An old companion is this program's only when it ends in a trailer.
  bool companionEndsInTrailer() {
    std::unique_ptr<File> file = currentMachine().openFile(companion_, OpenMode::Read);
    if (!file) return false;
    FileSource source(*file);
    return endsInTrailer(source);
  }

  // The body becomes the companion file and the archive a plain copy of the
  // restore program. The copy is made before anything is moved, and an old
  // companion is only moved aside until both moves have succeeded: a failure
  // puts every file back as it was, so the previous archive and its
  // companion stay whole.
  bool placeSplit() {
    result_.companionPath = companion_;
    int64_t stubSize = 0;
    std::unique_ptr<File> stubCopy = writeStub(job_.stubPath, stubTemp_, stubSize, result_.problem);
    bool ok = stubCopy != nullptr && stubCopy->sync() && stubCopy->close();
    if (stubCopy && !ok) {
      result_.problem = reasonOf(*stubCopy, wideToUtf8(stubTemp_), "cannot be written");
    }
    stubCopy.reset();
    Machine& machine = currentMachine();
    std::string why;
    bool asideMoved = false;
    if (ok && fileExists(companion_)) {
      ok = asideMoved = machine.moveFile(companion_, companionAside_, &why);
      if (!ok) result_.problem = "the old companion cannot be moved aside: " + why;
    }
    bool dataMoved = false;
    if (ok) {
      ok = dataMoved = machine.moveFile(temp_, companion_, &why);
      if (!ok) {
        result_.problem =
            wideToUtf8(companion_) + ": cannot be replaced (" + reasonAlone(why) + ")";
      }
    }
    if (ok) {
      ok = machine.moveFile(stubTemp_, job_.archivePath, &why);
      if (!ok) {
        result_.problem =
            wideToUtf8(job_.archivePath) + ": cannot be replaced (" + reasonAlone(why) + ")";
      }
    }
    if (!ok) {
      result_.errorText = u"4GB Error.  Please contact " + std::u16string(kSupportAddress) +
                          u" for more information.";
      if (result_.problem.empty()) result_.problem = "cannot move the archive to its companion";
      // The new data goes; the old companion takes its name again.
      bool restored = true;
      if (asideMoved) {
        restored = machine.moveFile(companionAside_, companion_);
      } else if (dataMoved) {
        restored = machine.deleteFile(companion_);
      }
      if (!restored) {
        result_.problem += asideMoved ? "; the previous companion is left as " +
                                            wideToUtf8(companionAside_)
                                      : "; the new companion could not be deleted";
      }
      return false;
    }
    if (asideMoved && !machine.deleteFile(companionAside_, &why)) {
      result_.problem = "the archive was written, but the old companion could not be deleted: " +
                        why;
    }
    result_.split = true;
    return flushArchiveFolder();
  }

  // The renames last only once the folder is on the disk as well; until
  // then the run is not a success.
  bool flushArchiveFolder() {
    std::string why;
    if (currentMachine().flushFolder(folderOfPath(job_.archivePath), &why)) return true;
    result_.errorText = std::u16string(kWriteFailedText);
    result_.problem = "the archive's folder could not be written to the disk: " + why;
    return false;
  }

  // The disc destination: the body (or, split, a copy of the restore
  // program and the body as the companion) goes onto the disc under the
  // archive's names. The local files were only the disc's material and go
  // whatever the outcome; nothing at the archive's path is touched.
  bool burn(bool split) {
    DiscFiles files;
    files.archiveName = nameOfPath(job_.archivePath);
    files.archivePath = temp_;
    if (split) {
      int64_t stubSize = 0;
      std::unique_ptr<File> stubCopy =
          writeStub(job_.stubPath, stubTemp_, stubSize, result_.problem);
      if (!stubCopy || !stubCopy->close()) {
        if (stubCopy) {
          result_.problem = reasonOf(*stubCopy, wideToUtf8(stubTemp_), "cannot be closed");
        }
        result_.errorText = u"4GB Error.  Please contact " + std::u16string(kSupportAddress) +
                            u" for more information.";
        return false;
      }
      stubCopy.reset();
      files.archivePath = stubTemp_;
      files.companionPath = temp_;
      files.companionName = nameOfPath(companion_);
      result_.split = true;
      result_.companionPath = companion_;
    }
    const DiscOutcome out = job_.burnArchive(files, view_);
    currentMachine().deleteFile(temp_);
    currentMachine().deleteFile(stubTemp_);
    if (out.succeeded) return true;
    result_.burnFailed = true;
    result_.cancelled = out.cancelled;
    result_.errorText = out.errorText;
    result_.problem = out.problem;
    return false;
  }

  void finish() {
    resultTexts(job_.backupEdition, static_cast<bool>(job_.burnArchive), result_);
    if (result_.succeeded && !result_.skipped.empty()) {
      result_.info += (result_.info.ends_with(u"\n\n") ? u"" : u"\n\n") +
                      skippedText(job_.backupEdition, result_.skipped.size());
    }
    view_.setTitle(result_.title);
    view_.setInfoText(result_.info);
    log_.writeLine(u"--");
    log_.writeLine(escapeLogText(result_.title));
    log_.writeLine(replaceAll(escapeLogText(result_.info), u"\n", u"<br>"));
    log_.end();
    result_.closeProgram = job_.automatedRun && job_.autoclose;
  }

  const BackupJob& job_;
  ProgressView& view_;
  RunLog log_;
  BackupResult result_;
  std::u16string temp_;
  std::u16string stubTemp_;
  std::u16string companion_;
  std::u16string companionAside_;  // an old companion while the new one moves in
  std::unique_ptr<File> archive_;  // the temporary file while the body is written
  HostFileLock tempLock_;          // held from before the first byte to the end of the run
  bool ownsTemporary_ = false;     // this run created the temporary files (they are its to delete)
};

}  // namespace

BackupResult runBackup(const BackupJob& job, ProgressView& view) { return Run(job, view).run(); }

}  // namespace zq
