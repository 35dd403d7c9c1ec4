// A tree of the machine's folders: the desktop, the documents, every drive
// and the network places, read through the machine layer. A folder's
// subfolders are read when it is first opened and added a slice at a time
// between rounds of the event loop, so a folder of many thousands of entries
// never stops the window from answering.
#pragma once

#include <FL/Fl_Tree.H>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.h"

class Fl_RGB_Image;

namespace zq {

class FolderTree : public Fl_Tree {
 public:
  // Subfolders added per round of the event loop.
  static constexpr size_t kSlice = 500;

  FolderTree(int x, int y, int w, int h);
  ~FolderTree() override;

  // Builds the top level afresh from the current machine.
  void reload();
  // Opens the tree down to `path` (a Windows path, or a host path such as
  // "/media/usb") and selects it, or the deepest part of it that exists.
  // Folders on the way are read as they would be when opened by hand, so
  // the selection may arrive a few rounds later (see busy()).
  void openAt(std::u16string_view path);
  // The selected folder's path ("C:\" for a drive, else without a trailing
  // "\"); empty when nothing, or no folder, is selected.
  std::u16string selectedFolder();
  // The Windows path an item stands for; empty for a placeholder.
  std::u16string pathOf(const Fl_Tree_Item* item);
  // True while subfolders are still being added or openAt is on its way.
  bool busy() const { return !jobs_.empty() || !presetRest_.empty(); }

  // Leaves Enter to the dialog's default button.
  int handle(int event) override;

 private:
  // The subfolders of one folder, waiting to be added.
  struct Job {
    Fl_Tree_Item* item;
    std::vector<std::string> names;
    size_t next = 0;
  };

  Fl_Tree_Item* addFolder(Fl_Tree_Item* parent, const std::string& name);
  Fl_Tree_Item* addRoot(const std::string& label, std::u16string path, bool drive);
  bool isPlaceholder(const Fl_Tree_Item* item) const;
  bool unread(const Fl_Tree_Item* item) const;
  void startReading(Fl_Tree_Item* item);
  void finish(Fl_Tree_Item* item);
  void continuePreset();
  void cancelWork();
  static void onEvent(Fl_Widget* widget, void* data);
  static void onSlice(void* data);

  std::unique_ptr<Fl_RGB_Image> folderIcon_;
  std::unique_ptr<Fl_RGB_Image> driveIcon_;
  std::map<const Fl_Tree_Item*, std::u16string> rootPaths_;
  std::set<const Fl_Tree_Item*> reading_;
  std::deque<Job> jobs_;
  bool sliceScheduled_ = false;
  // openAt's way down: the item reached and the names still to find.
  Fl_Tree_Item* presetAt_ = nullptr;
  std::deque<std::u16string> presetRest_;
};

}  // namespace zq
