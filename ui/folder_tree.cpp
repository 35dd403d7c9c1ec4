#include "ui/folder_tree.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>

#include <algorithm>

#include "core/paths.h"
#include "core/strings.h"
#include "core/text.h"
#include "ui/icons.h"
#include "ui/look.h"

namespace zq {

namespace {

// Marks the stand-in child that gives an unread folder its "+".
char kPlaceholderTag;

const char* driveKind(DriveType type) {
  switch (type) {
    case DriveType::Fixed: return "Local Disk";
    case DriveType::Removable: return "Removable Disk";
    case DriveType::CdRom: return "CD Drive";
    case DriveType::Remote: return "Network Drive";
    case DriveType::RamDisk: return "RAM Disk";
    default: break;
  }
  return "Drive";
}

bool sameName(std::u16string_view a, std::u16string_view b) {
  return comparablePath(a) == comparablePath(b);
}

bool isFolder(std::u16string_view path) {
  FileInfo info;
  return !path.empty() && currentMachine().fileInfo(path, info) && info.isFolder;
}

}  // namespace

FolderTree::FolderTree(int x, int y, int w, int h)
    : Fl_Tree(x, y, w, h),
      folderIcon_(folderIconImage(16)),
      driveIcon_(driveIconImage(16)) {
  showroot(0);
  selectmode(FL_TREE_SELECT_SINGLE);
  connectorstyle(FL_TREE_CONNECTOR_DOTTED);
  item_labelfont(look::kFont);
  item_labelsize(look::kFontSize);
  usericon(folderIcon_.get());
  color(look::kField);
  callback(&FolderTree::onEvent, this);
  when(FL_WHEN_CHANGED);
}

FolderTree::~FolderTree() { cancelWork(); }

void FolderTree::cancelWork() {
  if (sliceScheduled_) Fl::remove_idle(&FolderTree::onSlice, this);
  sliceScheduled_ = false;
  jobs_.clear();
  reading_.clear();
  presetAt_ = nullptr;
  presetRest_.clear();
}

Fl_Tree_Item* FolderTree::addFolder(Fl_Tree_Item* parent, const std::string& name) {
  Fl_Tree_Item* item = add(parent, name.c_str());
  Fl_Tree_Item* placeholder = add(item, "");
  placeholder->user_data(&kPlaceholderTag);
  placeholder->usericon(nullptr);
  item->close();
  return item;
}

Fl_Tree_Item* FolderTree::addRoot(const std::string& label, std::u16string path, bool drive) {
  Fl_Tree_Item* item = addFolder(root(), label);
  if (drive) item->usericon(driveIcon_.get());
  rootPaths_[item] = std::move(path);
  return item;
}

void FolderTree::reload() {
  cancelWork();
  clear_children(root());
  rootPaths_.clear();
  Machine& machine = currentMachine();
  const std::u16string desktop = machine.specialFolder(SpecialFolder::Desktop);
  if (isFolder(desktop)) addRoot("Desktop", desktop, false);
  const std::u16string documents = machine.specialFolder(SpecialFolder::Documents);
  if (isFolder(documents)) addRoot("My Documents", documents, false);
  for (const DriveInfo& drive : machine.drives()) {
    const std::u16string letter(1, drive.letter);
    addRoot(std::string(driveKind(drive.type)) + " (" + wideToUtf8(letter) + ":)",
            letter + u":\\", true);
  }
  const std::u16string places = machine.specialFolder(SpecialFolder::NetHood);
  if (isFolder(places)) addRoot("My Network Places", places, false);
  redraw();
}

int FolderTree::handle(int event) {
  if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter))
    return 0;
  return Fl_Tree::handle(event);
}

bool FolderTree::isPlaceholder(const Fl_Tree_Item* item) const {
  return item != nullptr && item->user_data() == &kPlaceholderTag;
}

bool FolderTree::unread(const Fl_Tree_Item* item) const {
  return item->children() > 0 && isPlaceholder(item->child(0)) && reading_.count(item) == 0;
}

std::u16string FolderTree::pathOf(const Fl_Tree_Item* item) {
  if (item == nullptr || isPlaceholder(item) || item == root()) return {};
  std::vector<std::u16string> names;
  for (const Fl_Tree_Item* at = item; at != nullptr && at != root(); at = at->parent()) {
    if (auto it = rootPaths_.find(at); it != rootPaths_.end()) {
      std::u16string path = it->second;
      for (auto name = names.rbegin(); name != names.rend(); ++name)
        path = addBackslash(path) + *name;
      return path;
    }
    names.push_back(utf8ToWide(at->label() ? at->label() : ""));
  }
  return {};
}

std::u16string FolderTree::selectedFolder() { return pathOf(first_selected_item()); }

// ---------------------------------------------------------------- reading

void FolderTree::startReading(Fl_Tree_Item* item) {
  reading_.insert(item);
  item->child(0)->label("Loading...");
  std::vector<FolderEntry> entries;
  currentMachine().listFolder(pathOf(item), entries);
  // Folders only, and not those the shell hides, in the shell's order.
  std::vector<std::pair<std::u16string, std::string>> folders;
  for (const FolderEntry& entry : entries) {
    if (!entry.info.isFolder || (entry.info.attributes & kAttrHidden)) continue;
    folders.emplace_back(comparablePath(entry.name), wideToUtf8(entry.name));
  }
  std::sort(folders.begin(), folders.end());
  Job job{item, {}};
  job.names.reserve(folders.size());
  for (auto& folder : folders) job.names.push_back(std::move(folder.second));
  jobs_.push_back(std::move(job));
  // One slice per round of the event loop (FLTK runs idle work once a
  // round, between the events), for as long as there is work.
  if (!sliceScheduled_) Fl::add_idle(&FolderTree::onSlice, this);
  sliceScheduled_ = true;
  redraw();
}

void FolderTree::onSlice(void* data) {
  auto* tree = static_cast<FolderTree*>(data);
  if (tree->jobs_.empty()) return;
  Job& job = tree->jobs_.front();
  const size_t end = std::min(job.names.size(), job.next + kSlice);
  for (; job.next < end; ++job.next) tree->addFolder(job.item, job.names[job.next]);
  if (job.next == job.names.size()) {
    Fl_Tree_Item* item = job.item;
    tree->jobs_.pop_front();
    tree->finish(item);
  }
  tree->redraw();
  if (tree->jobs_.empty() && tree->sliceScheduled_) {
    Fl::remove_idle(&FolderTree::onSlice, tree);
    tree->sliceScheduled_ = false;
  }
}

void FolderTree::finish(Fl_Tree_Item* item) {
  remove(item->child(0));  // the placeholder
  reading_.erase(item);
  if (item == presetAt_) continuePreset();
}

void FolderTree::onEvent(Fl_Widget*, void* data) {
  auto* tree = static_cast<FolderTree*>(data);
  Fl_Tree_Item* item = tree->callback_item();
  if (tree->callback_reason() == FL_TREE_REASON_OPENED && item && tree->unread(item))
    tree->startReading(item);
}

// ---------------------------------------------------------------- openAt

void FolderTree::openAt(std::u16string_view text) {
  presetAt_ = nullptr;
  presetRest_.clear();
  std::u16string path = slashesToBackslashes(trimText(text));
  // A host path names the same folder through the machine's drives.
  if (!text.empty() && trimText(text).front() == u'/')
    path = currentMachine().windowsPath(wideToUtf8(trimText(text)));
  if (path.size() < 2 || path[1] != u':') return;

  Fl_Tree_Item* drive = nullptr;
  for (int i = 0; i < root()->children(); ++i) {
    Fl_Tree_Item* item = root()->child(i);
    auto it = rootPaths_.find(item);
    if (it != rootPaths_.end() && it->second.size() == 3 && sameName(it->second.substr(0, 2),
                                                                     path.substr(0, 2)))
      drive = item;
  }
  if (drive == nullptr) return;
  presetAt_ = drive;
  // The names below the drive; empty ones (a doubled or trailing "\") are skipped.
  size_t start = 3;
  while (start < path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string::npos) end = path.size();
    if (end > start) presetRest_.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  continuePreset();
}

void FolderTree::continuePreset() {
  while (presetAt_ != nullptr) {
    Fl_Tree_Item* item = presetAt_;
    if (!presetRest_.empty()) {
      if (unread(item)) {
        open(item);  // reading starts; finish() comes back here
        return;
      }
      if (reading_.count(item) != 0) return;
      Fl_Tree_Item* next = nullptr;
      for (int i = 0; i < item->children() && next == nullptr; ++i)
        if (sameName(utf8ToWide(item->child(i)->label()), presetRest_.front())) next = item->child(i);
      if (next != nullptr) {
        open(item);
        presetAt_ = next;
        presetRest_.pop_front();
        continue;
      }
      presetRest_.clear();  // the rest does not exist: stop at the deepest part that does
    }
    select_only(item, 0);
    set_item_focus(item);
    show_item_middle(item);
    presetAt_ = nullptr;
    redraw();
  }
}

}  // namespace zq
