#include "wizard/result_tree_view.h"

#include <utility>
#include <vector>

#include "core/text.h"

namespace zq {
namespace {

Tick tickOf(CheckState state) {
  switch (state) {
    case CheckState::Checked: return Tick::On;
    case CheckState::Mixed: return Tick::Mixed;
    default: return Tick::Off;
  }
}

SearchNode* searchNodeOf(const CheckNode& n) {
  return reinterpret_cast<SearchNode*>(static_cast<uintptr_t>(n.data));
}

}  // namespace

ResultTreeView::ResultTreeView(int x, int y, int w, int h, FileIcons& icons)
    : SearchResultArea(x, y, w, h), icons_(icons), tree_(x, y, w, h) {
  end();
  resizable(tree_);
  tree_.setIcons(&icons_.images());
  tree_.onCheck = [this](NodeId id, Tick tick) { treeviewChecked(id, tick); };
}

void ResultTreeView::showTree(ResultTree& tree) {
  results_ = &tree;
  CheckTreeModel& model = tree_.model();
  model.clear();
  // Node by node in tree order; `parents` holds the open chain of folders.
  std::vector<std::pair<const SearchNode*, NodeId>> parents{{&tree.root(), 0}};
  for (const SearchNode* at = tree.following(tree.root()); at; at = tree.following(*at)) {
    while (parents.back().first != at->parent) parents.pop_back();
    const bool isDrive = tree.isRoot(*at->parent);
    const int icon = isDrive              ? int(FileIcons::kDrive)
                     : at->hasChildren() ? int(FileIcons::kFolder)
                                         : icons_.indexForName(at->name);
    const NodeId id =
        model.add(parents.back().second, wideToUtf8(at->name), icon, CheckBox::ThreeState,
                  tickOf(at->state), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(at)));
    if (at->hasChildren()) {
      model.node(id).expanded = isDrive;
      parents.emplace_back(at, id);
    }
  }
  model.changed();
  tree_.select(kNoNode, false);
  tree_.refresh();
}

NodeId ResultTreeView::nodeOf(const SearchNode& node) const {
  const CheckTreeModel& model = const_cast<CheckTree&>(tree_).model();
  std::vector<NodeId> stack(model.node(0).children.begin(), model.node(0).children.end());
  while (!stack.empty()) {
    const NodeId id = stack.back();
    stack.pop_back();
    if (searchNodeOf(model.node(id)) == &node) return id;
    stack.insert(stack.end(), model.node(id).children.begin(), model.node(id).children.end());
  }
  return kNoNode;
}

void ResultTreeView::treeviewChecked(NodeId id, Tick tick) {
  SearchNode* node = searchNodeOf(tree_.model().node(id));
  if (!node || !results_) return;
  results_->userChecked(*node, tick == Tick::Off ? CheckState::Unchecked : CheckState::Checked);
  syncTicks();
}

void ResultTreeView::syncTicks() {
  CheckTreeModel& model = tree_.model();
  std::vector<NodeId> stack(model.node(0).children.begin(), model.node(0).children.end());
  while (!stack.empty()) {
    const NodeId id = stack.back();
    stack.pop_back();
    CheckNode& n = model.node(id);
    n.tick = tickOf(searchNodeOf(n)->state);
    stack.insert(stack.end(), n.children.begin(), n.children.end());
  }
  tree_.redraw();
}

}  // namespace zq
