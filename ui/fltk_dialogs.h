// The programs' message boxes and input box as FLTK windows. Each is modal:
// the caller waits until it is answered, while the rest of the program goes on
// handling events (a run keeps running behind an open box).
#pragma once

#include <string>

#include "core/dialogs.h"

class Fl_Group;
class Fl_Widget;
class Fl_Window;

namespace zq {

class FltkDialogs : public Dialogs {
 public:
  // The title is the information box's caption (the program's title).
  explicit FltkDialogs(std::u16string applicationTitle);

  void setApplicationTitle(std::u16string title) { title_ = std::move(title); }

  // `owner` is the Fl_Window the box belongs to (may be null): the box is
  // centred over it when it is shown, else on the screen.
  bool message(void* owner, MessageKind kind, std::u16string_view caption,
               std::u16string_view text) override;
  bool input(void* owner, std::u16string_view caption, std::u16string_view prompt,
             std::u16string& text) override;

 private:
  std::u16string title_;
};

// Makes no group current for its lifetime, so that a dialog built meanwhile
// is a window of its own even when it is opened while another window is
// being built; the previous group is current again afterwards.
class NoCurrentGroup {
 public:
  NoCurrentGroup();
  ~NoCurrentGroup();
  NoCurrentGroup(const NoCurrentGroup&) = delete;
  NoCurrentGroup& operator=(const NoCurrentGroup&) = delete;

 private:
  Fl_Group* previous_;
};

// Shows `dialog` modally (centred over `owner` when that is shown, else on the
// screen) with the keyboard focus on `focus`, and returns when it has been
// hidden.
void runModal(Fl_Window& dialog, Fl_Window* owner, Fl_Widget* focus = nullptr);

}  // namespace zq
