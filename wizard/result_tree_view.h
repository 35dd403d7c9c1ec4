// The search result tree (`treeview`) for choosing files: the drives, folders
// and files the search found, each with a three-state box. The boxes follow
// the result model's own rules (unticking a file leaves its folders mixed;
// ticking a folder ticks everything below it; folders never become plainly
// ticked), and the user's ticks go into the model directly.
#pragma once

#include "selection/result_tree.h"
#include "ui/check_tree.h"
#include "ui/icon_images.h"
#include "wizard/program_areas.h"

namespace zq {

class ResultTreeView : public SearchResultArea {
 public:
  ResultTreeView(int x, int y, int w, int h, FileIcons& icons);

  // Shows a search's result (the drives open, as the search leaves them).
  void showTree(ResultTree& tree) override;
  CheckTree& tree() { return tree_; }
  // The row of a model node (kNoNode when it is not in the view).
  NodeId nodeOf(const SearchNode& node) const;

 private:
  void treeviewChecked(NodeId id, Tick tick);
  void syncTicks();

  FileIcons& icons_;
  CheckTree tree_;
  ResultTree* results_ = nullptr;
};

}  // namespace zq
