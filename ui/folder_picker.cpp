#include "ui/folder_picker.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include "core/dialogs.h"
#include "core/known_folders.h"
#include "core/paths.h"
#include "ui/fltk_dialogs.h"
#include "ui/folder_tree.h"
#include "ui/look.h"

namespace zq {

namespace {
constexpr int kWidth = 270;
constexpr int kHeight = 310;
constexpr int kGap = 6;
}  // namespace

// The dialog window; it lays its widgets out again whenever it is resized.
class Tdir::Window : public Fl_Double_Window {
 public:
  explicit Window(Tdir& dir) : Fl_Double_Window(kWidth, kHeight, "Select Folder"), dir_(dir) {}

  void resize(int x, int y, int w, int h) override {
    Fl_Double_Window::resize(x, y, w, h);
    layout();
  }

  // Tree at 6,6 filling the width; Cancel 6 pixels below it at the right
  // edge, OK 6 pixels left of Cancel.
  void layout() {
    const int buttonH = look::kButtonHeight;
    const int treeH = h() - buttonH - 3 * kGap;
    dir_.tree_->resize(kGap, kGap, w() - 2 * kGap, treeH);
    const int buttonY = kGap + treeH + kGap;
    const int cancelX = w() - kGap - look::kButtonWidth;
    dir_.cancel_->resize(cancelX, buttonY, look::kButtonWidth, buttonH);
    dir_.ok_->resize(cancelX - kGap - look::kButtonWidth, buttonY, look::kButtonWidth, buttonH);
  }

 private:
  Tdir& dir_;
};

Tdir::Tdir() {
  NoCurrentGroup noGroup;  // a window of its own wherever it is made
  window_ = std::make_unique<Window>(*this);
  tree_ = new FolderTree(0, 0, 10, 10);
  ok_ = new Fl_Button(0, 0, 10, 10, "OK");
  ok_->shortcut(FL_Enter);
  ok_->callback(&Tdir::onOk, this);
  cancel_ = new Fl_Button(0, 0, 10, 10, "Cancel");
  cancel_->callback(&Tdir::onCancel, this);
  window_->end();
  window_->callback(&Tdir::onCancel, this);
  window_->resizable(tree_);
  window_->size_range(kWidth, kHeight);
  window_->layout();
}

Tdir::~Tdir() = default;

Fl_Window& Tdir::window() { return *window_; }

void Tdir::onOk(Fl_Widget*, void* data) {
  auto* dir = static_cast<Tdir*>(data);
  const std::u16string folder = dir->tree_->selectedFolder();
  if (folder.empty()) {
    errorBox(dir->window_.get(), kNoValidFolderText);
    return;  // the dialog stays open
  }
  dir->chosen_ = folder;
  dir->accepted_ = true;
  dir->window_->hide();
}

void Tdir::onCancel(Fl_Widget*, void* data) {
  auto* dir = static_cast<Tdir*>(data);
  dir->accepted_ = false;
  dir->window_->hide();
}

bool Tdir::execute(Fl_Window* owner) {
  accepted_ = false;
  chosen_.clear();
  tree_->reload();
  tree_->openAt(preset_);
  runModal(*window_, owner, tree_);
  return accepted_;
}

std::u16string folderForChoice(std::u16string_view chosen) {
  if (!isNetHoodPath(chosen)) return std::u16string(chosen);
  // A network place is a folder holding a shortcut to its share. One that
  // cannot be read leaves the chosen folder rather than an empty text.
  const std::u16string target = shortcutTarget(removeBackslash(chosen));
  return target.empty() ? std::u16string(chosen) : target;
}

bool browseForFolder(Tdir& dir, Fl_Window* owner, std::u16string& text) {
  dir.setSelectedFolder(text);
  if (!dir.execute(owner)) return false;
  text = folderForChoice(dir.selectedFolder());
  return true;
}

}  // namespace zq
