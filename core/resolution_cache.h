// Windows paths resolved to host paths without asking the disk again and again.
//
// A Windows path is resolved one component at a time, each matched in its
// host folder without regard to case (exact match first; of several case
// variants the lowest in byte order). Done naively that costs a stat per
// component and a folder listing per name not yet present, for every call.
// This cache keeps the names of each folder it had to look into, so that a
// path through known folders costs one system call (the look at the change
// reports below) however deep it goes.
//
// Staying true to the disk. Every kept folder is watched through the host's
// change notification (inotify) before its names are read, and the changes
// reported since the last call are applied to the kept names before each
// resolution: what this process itself creates, deletes, moves or renames,
// and what other processes do on the same computer, is seen at the next
// call. A folder that cannot be watched (no permission, no watches left, or
// a file system whose changes are not reported, such as network and FUSE
// file systems, /proc and /sys) is never kept; it is looked into afresh each
// time, as without the cache. When the host drops reports (a full queue), all
// kept folders are forgotten.
//
// Limitation: a file system mounted or unmounted on a folder below a kept
// one while the program runs is not noticed until that folder is forgotten
// (its name or a parent's changes, or the size limits below are reached).
// Apart from that a kept folder answers as the disk is at the moment of the
// call, since the host queues its report before the change returns.
//
// Thread-safe: one lock around every call.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq {

class ResolutionCache {
 public:
  ResolutionCache();
  ~ResolutionCache();
  ResolutionCache(const ResolutionCache&) = delete;
  ResolutionCache& operator=(const ResolutionCache&) = delete;

  // The host path of Windows path components below the host folder `root`:
  // each existing component is replaced by the name found on disk, a
  // component that does not exist (and every one after it) keeps its case.
  std::string resolve(const std::string& root, const std::vector<std::u16string>& components);

  // Drops every kept folder (for example when the drive table changed).
  void forgetAll();

  // What the cache holds now, for tests and benchmarks.
  size_t keptFolders();
  // Folders whose names had to be read from the disk since the cache was made.
  size_t foldersRead() const { return foldersRead_; }

  // Limits that keep memory bounded; past either, everything is forgotten
  // and the cache starts again.
  static constexpr size_t kMaxFolders = 4096;
  static constexpr size_t kMaxNames = 200000;

 private:
  // The names of one folder, by their case-folded form.
  struct Folder {
    int watch = -1;
    std::unordered_map<std::u16string, std::vector<std::string>> byFolded;
    size_t names = 0;
    void add(const std::string& name);
    void remove(const std::string& name);
    // The entry a name means (`key` its case-folded form): itself when
    // present, else the lowest case variant; false when there is none.
    bool match(const std::u16string& key, const std::string& exact, std::string& found) const;
  };

  // The kept folder at `path`, read (and watched) when it is not kept yet;
  // null when the folder cannot be kept.
  Folder* folderAt(const std::string& path);
  void applyReports();
  void forgetBelow(const std::string& path);
  void forget(std::map<std::string, Folder>::iterator at);
  void startWatching();
  void stopWatching();

  std::mutex mutex_;
  int notify_ = -1;                      // the inotify descriptor; -1 when there is none
  std::map<std::string, Folder> folders_;  // by host path, so a subtree is one range
  std::unordered_map<int, std::vector<std::string>> watched_;  // watch -> paths using it
  size_t names_ = 0;
  size_t foldersRead_ = 0;
};

}  // namespace zq
