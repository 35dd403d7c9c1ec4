// The folder picker "Select Folder" (Tdir) that both programs' Browse buttons
// show, and the rule by which a Browse button turns the chosen folder into
// the text of its edit.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class Fl_Button;
class Fl_Widget;
class Fl_Window;

namespace zq {

class FolderTree;

// Shown when OK is pressed while no folder is selected.
inline constexpr std::u16string_view kNoValidFolderText =
    u"You have not specified a valid folder.\nPlease select a folder and click OK.";

class Tdir {
 public:
  Tdir();
  ~Tdir();
  Tdir(const Tdir&) = delete;
  Tdir& operator=(const Tdir&) = delete;

  // The folder the tree opens at and selects when it is next shown: a
  // Windows path or a host path; an empty or unknown one selects nothing.
  void setSelectedFolder(std::u16string_view path) { preset_ = path; }
  // Shows the dialog modally, centred over `owner` (may be null). True when
  // it was closed with OK; selectedFolder() then holds the chosen folder.
  bool execute(Fl_Window* owner);
  std::u16string selectedFolder() const { return chosen_; }

  Fl_Window& window();
  FolderTree& tree() { return *tree_; }

 private:
  class Window;
  static void onOk(Fl_Widget*, void* self);
  static void onCancel(Fl_Widget*, void* self);

  std::unique_ptr<Window> window_;
  FolderTree* tree_;
  Fl_Button* ok_;
  Fl_Button* cancel_;
  std::u16string preset_;
  std::u16string chosen_;
  bool accepted_ = false;
};

// The folder a choice in the picker stands for: for a folder among the
// user's network places, the target of its "target.lnk" shortcut (the share
// it points at); otherwise the folder itself.
std::u16string folderForChoice(std::u16string_view chosen);

// A Browse button's work: opens `dir` at `text`, and after OK puts the
// chosen folder (folderForChoice) into `text` and returns true.
bool browseForFolder(Tdir& dir, Fl_Window* owner, std::u16string& text);

}  // namespace zq
