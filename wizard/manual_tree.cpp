#include "wizard/manual_tree.h"

#include <FL/Fl.H>

#include <algorithm>

#include "core/paths.h"
#include "core/text.h"
#include "wizard/manual_tree_ticks.h"

namespace zq {
namespace {

// Between two slices the window handles what has come in.
constexpr double kSliceDelay = 0.001;

std::u16string driveText(const DriveInfo& drive) {
  const std::u16string letter = std::u16string(1, drive.letter) + u":";
  switch (drive.type) {
    case DriveType::Removable: return u"Removable Disk (" + letter + u")";
    case DriveType::Remote: return u"Network Drive (" + letter + u")";
    case DriveType::CdRom: return u"CD Drive (" + letter + u")";
    default: return u"Local Disk (" + letter + u")";
  }
}

// Folders first, then files, each by name without regard to case (the
// lower-cased names made once, not at every comparison).
void sortForListing(std::vector<FolderEntry>& entries) {
  std::vector<std::pair<std::u16string, size_t>> keys;
  keys.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    keys.emplace_back((entries[i].info.isFolder ? u"0" : u"1") + comparablePath(entries[i].name), i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<FolderEntry> sorted;
  sorted.reserve(entries.size());
  for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
  entries = std::move(sorted);
}

}  // namespace

ManualTree::ManualTree(int x, int y, int w, int h, ManualSelection& selection, FileIcons& icons)
    : Fl_Group(x, y, w, h), selection_(selection), icons_(icons), tree_(x, y, w, h) {
  end();
  resizable(tree_);
  tree_.setIcons(&icons_.images());
  tree_.onExpand = [this](NodeId id) { startLoading(id); };
  tree_.onCheck = [this](NodeId id, Tick tick) { boxClicked(id, tick); };
  reload();
}

ManualTree::~ManualTree() { Fl::remove_timeout(sliceTimer, this); }

NodeId ManualTree::addNode(NodeId parent, std::u16string path, std::u16string text, bool folder,
                           int icon, CheckBox box) {
  const Tick tick = box == CheckBox::NoBox ? Tick::Off : tickOfPath(selection_, path);
  const NodeId id = tree_.model().add(parent, wideToUtf8(text), icon, box, tick);
  CheckNode& n = tree_.model().node(id);
  n.mayHaveChildren = folder;
  n.loaded = !folder;
  if (paths_.size() <= static_cast<size_t>(id)) paths_.resize(id + 1);
  paths_[id] = std::move(path);
  return id;
}

void ManualTree::reload() {
  Fl::remove_timeout(sliceTimer, this);
  pending_.clear();
  tree_.model().clear();
  std::vector<DriveInfo> drives = currentMachine().drives();
  std::sort(drives.begin(), drives.end(),
            [](const DriveInfo& a, const DriveInfo& b) { return a.letter < b.letter; });
  for (const DriveInfo& drive : drives) {
    addNode(CheckTreeModel::root(), std::u16string(1, drive.letter) + u":\\", driveText(drive),
            true, FileIcons::kDrive, CheckBox::NoBox);
  }
  tree_.select(kNoNode, false);
  tree_.refresh();
}

void ManualTree::selectionChanged() {
  CheckTreeModel& model = tree_.model();
  for (NodeId id = 1; static_cast<size_t>(id) < paths_.size(); ++id) {
    if (model.valid(id) && model.node(id).box != CheckBox::NoBox) {
      model.node(id).tick = tickOfPath(selection_, paths_[id]);
    }
  }
  tree_.redraw();
}

NodeId ManualTree::findNode(std::u16string_view path) const {
  const std::u16string wanted = comparablePath(removeBackslash(path));
  const CheckTreeModel& model = const_cast<CheckTree&>(tree_).model();
  for (NodeId id = 1; static_cast<size_t>(id) < paths_.size(); ++id) {
    if (model.valid(id) && comparablePath(removeBackslash(paths_[id])) == wanted) return id;
  }
  return kNoNode;
}

NodeId ManualTree::reveal(std::u16string_view path) {
  const std::u16string full = removeBackslash(path);
  for (size_t end = full.find(u'\\'); ; end = full.find(u'\\', end + 1)) {
    const std::u16string part = full.substr(0, end == std::u16string::npos ? full.size() : end);
    const NodeId id = findNode(part.size() == 2 ? part + u"\\" : part);
    if (id == kNoNode) return kNoNode;
    if (end == std::u16string::npos) return id;
    tree_.expand(id, true);
    finishAll();
  }
}

void ManualTree::startLoading(NodeId folder) {
  CheckNode& n = tree_.model().node(folder);
  if (n.loaded) return;
  for (const Pending& p : pending_) {
    if (p.folder == folder) return;
  }
  Pending p;
  p.folder = folder;
  p.reader = currentMachine().readFolder(paths_[folder]);
  pending_.push_back(std::move(p));
  // The first slice at once, so a small folder opens in one go.
  if (addSlice(kSlice)) Fl::add_timeout(kSliceDelay, sliceTimer, this);
  tree_.refresh();
}

bool ManualTree::addSlice(size_t count) {
  if (pending_.empty()) return false;
  Pending& p = pending_.front();
  if (p.reader) {
    FolderEntry entry;
    for (size_t n = 0; n < count; ++n) {
      if (!p.reader->next(entry)) {
        p.reader.reset();
        sortForListing(p.entries);
        break;
      }
      p.entries.push_back(std::move(entry));
    }
    if (p.reader) return true;
  }
  CheckTreeModel& model = tree_.model();
  const std::u16string folder = addBackslash(paths_[p.folder]);
  const size_t end = std::min(p.entries.size(), p.next + count);
  for (; p.next < end; ++p.next) {
    FolderEntry& e = p.entries[p.next];
    const bool isFolder = e.info.isFolder;
    const int icon = isFolder ? int(FileIcons::kFolder) : icons_.indexForName(e.name);
    addNode(p.folder, folder + e.name, e.name, isFolder, icon, CheckBox::ThreeState);
  }
  if (p.next < p.entries.size()) return true;
  CheckNode& done = model.node(p.folder);
  done.loaded = true;
  done.mayHaveChildren = !done.children.empty();
  pending_.erase(pending_.begin());
  return !pending_.empty();
}

void ManualTree::finishAll() {
  while (addSlice(SIZE_MAX)) {
  }
  Fl::remove_timeout(sliceTimer, this);
  tree_.refresh();
}

void ManualTree::sliceTimer(void* self) {
  auto* tree = static_cast<ManualTree*>(self);
  // A fresh timeout, not a repeat: a repeat due at once would run again in
  // the same turn and keep the window's own events waiting.
  if (tree->addSlice(kSlice)) Fl::add_timeout(kSliceDelay, sliceTimer, self);
  tree->tree_.refresh();
}

void ManualTree::boxClicked(NodeId id, Tick tick) {
  CheckTreeModel& model = tree_.model();
  model.setTickTracked(id, tick);
  std::vector<std::u16string> items =
      tickedItemsOfTree(model, selection_, [this](NodeId n) { return paths_[n]; });
  selection_.assign(std::move(items));
  if (onChange) onChange();
}

}  // namespace zq
