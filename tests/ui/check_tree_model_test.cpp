// The rows and check rules behind the check lists and trees.
#include "ui/check_tree_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zq {
namespace {

// drive (no box)
//   docs (three-state)
//     a, b, c
//     sub
//       d
//   other
struct Sample {
  CheckTreeModel m;
  std::map<std::string, NodeId> id;
  Sample() {
    auto add = [&](const std::string& parent, const std::string& name, CheckBox box) {
      id[name] = m.add(parent.empty() ? CheckTreeModel::root() : id[parent], name, -1, box);
    };
    add("", "drive", CheckBox::NoBox);
    add("drive", "docs", CheckBox::ThreeState);
    for (const char* n : {"a", "b", "c", "sub"}) add("docs", n, CheckBox::ThreeState);
    add("sub", "d", CheckBox::ThreeState);
    add("drive", "other", CheckBox::ThreeState);
  }
  std::string ticks() {
    std::string out;
    for (const char* n : {"docs", "a", "b", "c", "sub", "d", "other"}) {
      const Tick t = m.node(id[n]).tick;
      out += t == Tick::On ? 'x' : t == Tick::Mixed ? '~' : '.';
    }
    return out;
  }
};

TEST(CheckTreeModel, AutomaticThreeStateTracking) {
  struct Step {
    const char* node;
    Tick tick;
    const char* after;  // docs a b c sub d other
  };
  // A sequence of clicks and the ticks of every node after each.
  const Step sequence[] = {
      {"d", Tick::On, "~...xx."},     // the only file in sub: sub on, docs mixed
      {"docs", Tick::On, "xxxxxx."},  // a folder ticks everything below it
      {"b", Tick::Off, "~x.xxx."},    // one file off: the folder is mixed
      {"b", Tick::On, "xxxxxx."},     // all children on again: the folder is on
      {"sub", Tick::Off, "~xxx..."},  // a sub-folder off takes its files along
      {"docs", Tick::Off, "......."},
      {"other", Tick::On, "......x"}, // the drive has no box and stays as it is
  };
  Sample s;
  for (const Step& step : sequence) {
    s.m.setTickTracked(s.id[step.node], step.tick);
    EXPECT_EQ(s.ticks(), step.after) << step.node;
  }
  EXPECT_EQ(s.m.node(s.id["drive"]).tick, Tick::Off);
}

TEST(CheckTreeModel, VisibleRowsFollowExpansionAndRemoval) {
  Sample s;
  auto names = [&] {
    std::string out;
    for (NodeId r : s.m.rows()) out += s.m.node(r).text + " ";
    return out;
  };
  EXPECT_EQ(names(), "drive ");
  s.m.setExpanded(s.id["drive"], true);
  s.m.setExpanded(s.id["sub"], true);  // hidden while docs is closed
  EXPECT_EQ(names(), "drive docs other ");
  s.m.setExpanded(s.id["docs"], true);
  EXPECT_EQ(names(), "drive docs a b c sub d other ");
  EXPECT_EQ(s.m.rowOf(s.id["d"]), 6);
  EXPECT_EQ(s.m.depth(s.id["d"]), 3);

  s.m.removeChildren(s.id["docs"]);
  EXPECT_EQ(names(), "drive docs other ");
  EXPECT_EQ(s.m.size(), 3u);
  EXPECT_FALSE(s.m.valid(s.id["d"]));
  // Freed ids are used again.
  const NodeId again = s.m.add(s.id["docs"], "e");
  EXPECT_TRUE(s.m.valid(again));
  EXPECT_EQ(names(), "drive docs e other ");
}

TEST(CheckTreeModel, ClickTurnsOffAndMixedOnAndOnOff) {
  EXPECT_EQ(tickAfterClick(Tick::Off), Tick::On);
  EXPECT_EQ(tickAfterClick(Tick::Mixed), Tick::On);
  EXPECT_EQ(tickAfterClick(Tick::On), Tick::Off);
}

}  // namespace
}  // namespace zq
