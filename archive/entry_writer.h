// The entry writer: the only code that puts file data into an archive. It
// implements the collectors' Entries interface over an ArchiveWriter: addFile
// stores one file (record plus chunks), addFolder walks a folder and stores
// the files its masks take. It shows what it stores on the progress view,
// writes one log line per stored file, and never stores the archive being
// written (under any spelling or through a link).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/chunk_writer.h"
#include "archive/entries.h"
#include "core/folder_path_guard.h"
#include "core/host_system_trees.h"
#include "core/machine.h"
#include "core/progress_view.h"

namespace zq {

class RunLog;

// The width of the progress line, in the view's pixels.
inline constexpr int kProgressLineWidth = 454;

// The path cut to fit the progress line after `prefix`: unchanged when it
// fits; otherwise "..." and the shortest tail that fits, begun at a "\"
// when that tail holds one. An empty path stays empty.
std::u16string shortenPath(std::u16string_view path, std::u16string_view prefix,
                           ProgressView& view);

// Maps a path to its copy in a volume snapshot; empty when the snapshot does
// not hold it (the file is then read where it is).
using PathTranslator = std::function<std::u16string(std::u16string_view path)>;

// Asked for a messenger's "settings.xml" stored under the tag "aim": the
// folder its logs are kept in and the tag to store them under. False (or an
// empty folder) when the settings name none.
using AimLogSettings = std::function<bool(const std::u16string& settingsFile,
                                          std::u16string& folder, std::string& tag)>;

struct EntryWriterSetup {
  bool backupEdition = false;
  PathTranslator translatePath;  // set while a shadow copy is active
  AimLogSettings aimLogSettings;
};

class EntryWriter final : public Entries {
 public:
  // Everything passed in must outlive the writer.
  EntryWriter(ArchiveWriter& archive, ProgressView& view, RunLog& log, EntryWriterSetup setup);

  // A file that belongs to the archive being written (its temporary file,
  // the archive it replaces, their companions). It is never stored: neither
  // by this name in any letter case nor by any other name of the same file.
  void protectFile(std::u16string_view path);

  // Entries
  bool addFile(const std::u16string& path, const std::u16string& relativeFolder,
               const std::string& tag, const std::string& programName) override;
  bool addFolder(const std::u16string& folder, const std::u16string& masks,
                 const std::u16string& exclusions, const std::u16string& relativeFolder,
                 const std::string& tag, const std::string& programName, bool recurse) override;
  const std::u16string& errorText() const override { return errorText_; }
  void setErrorText(const std::u16string& text) override;
  bool backupEdition() const override { return setup_.backupEdition; }
  void setInfoText(const std::u16string& text) override;
  bool cancelled() const override;

  // Clears the reason (the run does so once its archive is open), and the
  // problem with it.
  void clearErrorText() {
    errorText_.clear();
    problem_.clear();
  }
  // The file and the machine's reason of the latest add that failed since
  // the reason was cleared ("<path>: <reason>"), for the lines below the
  // user's text; empty when none did. An add of a file that is not there
  // sets it too, whether or not its collector minds.
  const std::string& problem() const { return problem_; }
  // The destination refused data: the body is unusable, every later add
  // fails and the run must not go on.
  bool destinationFailed() const { return destinationFailed_; }
  // Every file the run passed over, one "<path>: <reason>" line each, in
  // order: unreadable files, pipes, sockets and devices, links to nothing
  // or in a circle, the host's device trees. Each is in the log too.
  const std::vector<std::u16string>& skipped() const { return skipped_; }
  // Writes the files whose chunks are still being compressed (logging them
  // as stored); call it once the collection has ended, however it ended.
  // False, as after a failed add, when the destination refused data.
  bool finishStoring();

 private:
  struct Protected {
    std::u16string comparable;
    FileId id;
  };

  // The folders (volume, index) one walk from its top has entered: a folder
  // that links reach by several roads is walked once, not once a road.
  using VisitedFolders = std::set<std::pair<uint64_t, uint64_t>>;

  bool isProtected(std::u16string_view path, const FileInfo* info) const;
  // The entry at `path` is a file that can be stored; otherwise the
  // problem says why not.
  bool fileToStore(const std::u16string& path, FileInfo& info);
  bool walk(const std::u16string& folder, const std::u16string& masks,
            const std::u16string& exclusions, const std::u16string& relativeFolder,
            const std::string& tag, const std::string& programName, bool recurse,
            FolderPathGuard& guard, VisitedFolders& visited);
  bool storeAimLogs(const std::u16string& settingsFile, const std::string& programName,
                    FolderPathGuard& guard);
  void fail(std::u16string text);
  void skip(std::u16string_view path, std::u16string_view reason);
  void destinationRefused();

  ArchiveWriter& archive_;
  ProgressView& view_;
  RunLog& log_;
  EntryWriterSetup setup_;
  std::vector<Protected> protected_;
  std::u16string errorText_;
  std::string problem_;
  bool destinationFailed_ = false;
  std::vector<std::u16string> skipped_;
  std::u16string unreadInWalk_;  // the reason of the first unreadable file of a walk
  std::string unreadProblemInWalk_;  // and that file's own reason
  HostSystemTrees deviceTrees_{HostSystemTrees::Kind::Devices};
};

}  // namespace zq
