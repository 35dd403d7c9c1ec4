#include "ui/check_tree_model.h"

#include <algorithm>

namespace zq {

CheckTreeModel::CheckTreeModel() {
  nodes_.emplace_back();
  nodes_[0].expanded = true;
}

bool CheckTreeModel::valid(NodeId id) const {
  return id > 0 && static_cast<size_t>(id) < nodes_.size() && nodes_[id].alive;
}

NodeId CheckTreeModel::add(NodeId parent, std::string text, int icon, CheckBox box, Tick tick,
                           uint64_t data) {
  CheckNode n;
  n.text = std::move(text);
  n.icon = icon;
  n.box = box;
  n.tick = tick;
  n.parent = parent;
  n.data = data;
  NodeId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
    nodes_[id] = std::move(n);
  } else {
    id = static_cast<NodeId>(nodes_.size());
    nodes_.push_back(std::move(n));
  }
  nodes_[parent].children.push_back(id);
  ++live_;
  if (nodes_[parent].expanded) rowsValid_ = false;
  return id;
}

void CheckTreeModel::removeChildren(NodeId id) {
  std::vector<NodeId> gone;
  for (NodeId child : nodes_[id].children) collect(child, gone);
  for (NodeId g : gone) {
    nodes_[g] = CheckNode{};
    nodes_[g].alive = false;
    free_.push_back(g);
  }
  live_ -= gone.size();
  nodes_[id].children.clear();
  rowsValid_ = false;
}

void CheckTreeModel::collect(NodeId id, std::vector<NodeId>& out) const {
  // Iterative, so a deep tree cannot exhaust the stack.
  std::vector<NodeId> stack{id};
  while (!stack.empty()) {
    const NodeId at = stack.back();
    stack.pop_back();
    out.push_back(at);
    for (NodeId child : nodes_[at].children) stack.push_back(child);
  }
}

int CheckTreeModel::depth(NodeId id) const {
  int d = -1;
  for (NodeId at = id; at > 0; at = nodes_[at].parent) ++d;
  return d;
}

void CheckTreeModel::setExpanded(NodeId id, bool expanded) {
  if (nodes_[id].expanded == expanded) return;
  nodes_[id].expanded = expanded;
  rowsValid_ = false;
}

const std::vector<NodeId>& CheckTreeModel::rows() const {
  if (rowsValid_) return rows_;
  rows_.clear();
  std::vector<NodeId> stack(nodes_[0].children.rbegin(), nodes_[0].children.rend());
  while (!stack.empty()) {
    const NodeId at = stack.back();
    stack.pop_back();
    rows_.push_back(at);
    const CheckNode& n = nodes_[at];
    if (n.expanded) stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
  }
  rowsValid_ = true;
  return rows_;
}

int CheckTreeModel::rowOf(NodeId id) const {
  const std::vector<NodeId>& r = rows();
  const auto it = std::find(r.begin(), r.end(), id);
  return it == r.end() ? -1 : static_cast<int>(it - r.begin());
}

Tick CheckTreeModel::fromChildren(NodeId id) const {
  bool anyOn = false, anyOff = false;
  for (NodeId child : nodes_[id].children) {
    const CheckNode& c = nodes_[child];
    if (c.box == CheckBox::NoBox) continue;
    if (c.tick != Tick::Off) anyOn = true;
    if (c.tick != Tick::On) anyOff = true;
  }
  if (!anyOn && !anyOff) return nodes_[id].tick;  // no boxed children: keeps its own
  return anyOn && anyOff ? Tick::Mixed : (anyOn ? Tick::On : Tick::Off);
}

void CheckTreeModel::setTickTracked(NodeId id, Tick tick) {
  std::vector<NodeId> below;
  collect(id, below);
  for (NodeId at : below) {
    if (nodes_[at].box != CheckBox::NoBox) nodes_[at].tick = tick;
  }
  updateAncestors(id);
}

void CheckTreeModel::updateAncestors(NodeId id) {
  for (NodeId at = nodes_[id].parent; at > 0; at = nodes_[at].parent) {
    if (nodes_[at].box != CheckBox::ThreeState) break;
    nodes_[at].tick = fromChildren(at);
  }
}

}  // namespace zq
