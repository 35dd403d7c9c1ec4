// The ticks of the manual selection tree and the manual selection, kept in
// step. The selection (the fully ticked items) is what counts; the tree
// shows a node on when it or a folder above it is ticked, mixed when
// something below it is, and off otherwise. After the user clicks a box the
// tree's automatic three-state tracking sets the ticks of what is loaded,
// and the selection is read back from the tree: the topmost ticked nodes,
// and, below folders not (fully) read yet, the items ticked before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "selection/manual_selection.h"
#include "ui/check_tree_model.h"

namespace zq {

// The tick a node for `path` shows for these ticked items.
Tick tickOfPath(const ManualSelection& selection, std::u16string_view path);

// The items the tree holds ticked. `pathOf` gives a node's full path;
// nodes without a box (the drives) are looked through.
template <typename PathOf>
std::vector<std::u16string> tickedItemsOfTree(const CheckTreeModel& model,
                                              const ManualSelection& before, PathOf pathOf);

// --- details

// Items of `before` below `path` that lie below none of `childPaths`
// (lower case, compared case-insensitively).
std::vector<std::u16string> itemsBelowNoneOf(const ManualSelection& before,
                                             std::u16string_view path,
                                             const std::vector<std::u16string>& childPaths);

template <typename PathOf>
std::vector<std::u16string> tickedItemsOfTree(const CheckTreeModel& model,
                                              const ManualSelection& before, PathOf pathOf) {
  std::vector<std::u16string> out;
  std::vector<NodeId> stack(model.node(CheckTreeModel::root()).children.rbegin(),
                            model.node(CheckTreeModel::root()).children.rend());
  while (!stack.empty()) {
    const NodeId id = stack.back();
    stack.pop_back();
    const CheckNode& n = model.node(id);
    if (n.box != CheckBox::NoBox && n.tick == Tick::On) {
      out.push_back(pathOf(id));
      continue;
    }
    if (n.box != CheckBox::NoBox && n.tick == Tick::Off) continue;
    // Mixed, or a drive: what the loaded children hold, and what was ticked
    // below it in parts not shown yet.
    std::vector<std::u16string> childPaths;
    childPaths.reserve(n.children.size());
    for (NodeId child : n.children) childPaths.push_back(pathOf(child));
    for (std::u16string& kept : itemsBelowNoneOf(before, pathOf(id), childPaths)) {
      out.push_back(std::move(kept));
    }
    stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
  }
  return out;
}

}  // namespace zq
