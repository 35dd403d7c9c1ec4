// The manual selection tree (`manualselection`): the computer's drives at
// the top (no check box), below them folders and files, hidden ones too,
// each with a three-state check box that follows its folder and children.
// A folder's content is read when it is opened, in slices between turns of
// the event loop (first read, then added to the tree), so a folder of tens
// of thousands of entries never stops the window. The ticks are the manual
// selection it is bound to.
#pragma once

#include <FL/Fl_Group.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/machine.h"
#include "selection/manual_selection.h"
#include "ui/check_tree.h"
#include "ui/icon_images.h"

namespace zq {

class ManualTree : public Fl_Group {
 public:
  // Entries read, or added, per turn of the event loop.
  static constexpr size_t kSlice = 500;

  ManualTree(int x, int y, int w, int h, ManualSelection& selection, FileIcons& icons);
  ~ManualTree() override;

  // Lists the machine's drives again (closed), with the selection's ticks.
  void reload();
  // The selection changed from outside (a loaded file): show its ticks.
  void selectionChanged();

  CheckTree& tree() { return tree_; }
  const std::u16string& pathOf(NodeId id) const { return paths_[id]; }
  // The node of a path among the nodes read so far; kNoNode when none.
  NodeId findNode(std::u16string_view path) const;
  // Opens every folder on the way to a path, reading them at once (tests
  // and loading use it); the node or kNoNode.
  NodeId reveal(std::u16string_view path);
  // True while a folder's content is still being added.
  bool loading() const { return !pending_.empty(); }

  // The user changed a tick (the selection has been updated).
  std::function<void()> onChange;

 private:
  struct Pending {
    NodeId folder = kNoNode;
    std::unique_ptr<FolderReader> reader;  // null once everything is read
    std::vector<FolderEntry> entries;
    size_t next = 0;  // the next entry to add to the tree
  };

  NodeId addNode(NodeId parent, std::u16string path, std::u16string text, bool folder,
                 int icon, CheckBox box);
  void startLoading(NodeId folder);
  // Reads or adds up to `count` entries of the first pending folder; true
  // when work remains.
  bool addSlice(size_t count);
  void finishAll();
  void boxClicked(NodeId id, Tick tick);
  static void sliceTimer(void* self);

  ManualSelection& selection_;
  FileIcons& icons_;
  CheckTree tree_;
  std::vector<std::u16string> paths_;  // by node id
  std::vector<Pending> pending_;
};

}  // namespace zq
