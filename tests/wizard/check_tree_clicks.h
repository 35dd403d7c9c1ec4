// Clicks on the rows of a check list or tree, as a person makes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/gui_driver.h"
#include "ui/check_tree.h"

namespace zq::testing {

enum class RowPart { Box, Text, Expander };

// Clicks a part of a row (scrolled into view first); twice for a double click.
inline void clickRow(CheckTree& tree, NodeId id, RowPart part = RowPart::Text,
                     bool twice = false) {
  int x = 0, y = 0;
  const bool shown = part == RowPart::Box        ? tree.boxPosition(id, x, y)
                     : part == RowPart::Expander ? tree.expanderPosition(id, x, y)
                                                 : tree.textPosition(id, x, y);
  ASSERT_TRUE(shown) << tree.model().node(id).text;
  gui::clickAt(tree.window(), x, y, twice ? 2 : 1);
}

// The first visible row with this text; kNoNode when none.
inline NodeId rowNamed(CheckTree& tree, const std::string& text) {
  for (NodeId id : tree.model().rows()) {
    if (tree.model().node(id).text == text) return id;
  }
  return kNoNode;
}

// Opens the rows named one below the other ("C:\", "users", ...) and gives
// the last; kNoNode when one is missing.
inline NodeId openPath(CheckTree& tree, std::initializer_list<std::string> names) {
  NodeId at = CheckTreeModel::root();
  for (const std::string& name : names) {
    if (at != CheckTreeModel::root() && !tree.model().node(at).expanded) {
      clickRow(tree, at, RowPart::Expander);
    }
    NodeId found = kNoNode;
    for (NodeId child : tree.model().node(at).children) {
      if (tree.model().node(child).text == name) found = child;
    }
    if (found == kNoNode) return kNoNode;
    at = found;
  }
  return at;
}

}  // namespace zq::testing
