// search-memory MACHINE_DIR: the disk search of drive C: of a sample computer
// for "*.txt", as the wizard's search page makes it; prints how many nodes
// the result tree holds. The memory benchmark runs it under /usr/bin/time
// over a computer with many small files to weigh the tree.
#include <cstdio>
#include <string>

#include "bench/silent_view.h"
#include "core/machine.h"
#include "core/machine_choice.h"
#include "selection/disk_search.h"
#include "selection/result_tree.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: search-memory MACHINE_DIR\n", stderr);
    return 2;
  }
  zq::MachineChoice choice;
  std::string error;
  auto machine = zq::openMachineFromOption(argv[1], choice, error);
  if (!machine) {
    std::fprintf(stderr, "search-memory: %s\n", error.c_str());
    return 1;
  }
  zq::ScopedMachine use(*machine);
  zq::ResultTree tree;
  zq::SilentView view;
  zq::DiskSearch search(tree, u"*.txt", view);
  zq::SearchNode& drive =
      tree.addChild(tree.root(), u"C:\\", u"C:\\", zq::CheckState::Mixed);
  search.searchFolder(u"C:\\", drive);
  std::printf("%zu nodes\n", tree.nodeCount());
  return 0;
}
