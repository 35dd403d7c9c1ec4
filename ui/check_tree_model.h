// The rows behind a check list or check tree: nodes with a text, an icon,
// an optional check box (two- or three-state) and children, which may be
// loaded later (a folder whose content is read when it is opened). The
// widget (ui/check_tree.h) draws the rows this model says are visible; the
// check rules live here so they can be tested without a display.
//
// Node 0 is the invisible root; its children form the top level. Node ids
// stay valid until the node is removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq {

enum class CheckBox : uint8_t { NoBox, TwoState, ThreeState };
enum class Tick : uint8_t { Off, On, Mixed };

using NodeId = int32_t;
inline constexpr NodeId kNoNode = -1;

struct CheckNode {
  std::string text;  // UTF-8
  int icon = -1;     // index into the widget's icon list; -1 none
  CheckBox box = CheckBox::NoBox;
  Tick tick = Tick::Off;
  bool expanded = false;
  // Shows an expander before the children are known (a folder not read yet).
  bool mayHaveChildren = false;
  bool loaded = true;  // children are known
  NodeId parent = kNoNode;
  std::vector<NodeId> children;
  uint64_t data = 0;   // the owner's own value (a model pointer, an index)
  bool alive = true;
};

// What a click on a box makes of a tick: off and mixed become on, on becomes off.
constexpr Tick tickAfterClick(Tick tick) { return tick == Tick::On ? Tick::Off : Tick::On; }

class CheckTreeModel {
 public:
  CheckTreeModel();

  static constexpr NodeId root() { return 0; }

  NodeId add(NodeId parent, std::string text, int icon = -1, CheckBox box = CheckBox::NoBox,
             Tick tick = Tick::Off, uint64_t data = 0);
  void removeChildren(NodeId id);
  void clear() { removeChildren(root()); }

  CheckNode& node(NodeId id) { return nodes_[id]; }
  const CheckNode& node(NodeId id) const { return nodes_[id]; }
  bool valid(NodeId id) const;
  int depth(NodeId id) const;  // 0 for a top-level node
  size_t size() const { return live_; }  // without the root

  void setExpanded(NodeId id, bool expanded);

  // The visible rows in order: the top level and the children of every
  // expanded node (a parent before its children).
  const std::vector<NodeId>& rows() const;
  // The row a node is shown in; -1 when it is hidden.
  int rowOf(NodeId id) const;
  // Call after changing nodes through node() in a way that shows or hides rows.
  void changed() { rowsValid_ = false; }

  // Automatic three-state tracking: the node and every node below it take
  // the tick (on or off), then every ancestor with a three-state box becomes
  // on when all its boxed children are on, off when all are off, else mixed.
  void setTickTracked(NodeId id, Tick tick);
  // Recomputes the ancestors of a node from their children (after children
  // were added or removed).
  void updateAncestors(NodeId id);

 private:
  void collect(NodeId id, std::vector<NodeId>& out) const;
  Tick fromChildren(NodeId id) const;

  std::vector<CheckNode> nodes_;
  std::vector<NodeId> free_;
  size_t live_ = 0;
  mutable std::vector<NodeId> rows_;
  mutable bool rowsValid_ = false;
};

}  // namespace zq
