#include "testing/gui_driver.h"

// GoogleTest before X11, whose macros (None) break it.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Tree.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/look.h"

namespace zq::gui {

namespace {

std::string withoutMarkers(const char* label) {
  std::string out;
  if (label == nullptr) return out;
  for (const char* p = label; *p; ++p) {
    if (*p == '&') {
      if (p[1] == '&') out += *++p;  // "&&" is a literal '&'
      continue;
    }
    out += *p;
  }
  return out;
}

// The window keyboard events go to: the one holding the focus, else the
// modal one, else the first.
Fl_Window* keyWindow() {
  if (Fl::focus() != nullptr) {
    Fl_Window* w = Fl::focus()->as_window() ? Fl::focus()->as_window() : Fl::focus()->window();
    if (w != nullptr) return w->top_window();
  }
  if (Fl::modal() != nullptr) return Fl::modal();
  return Fl::first_window();
}

void collectTexts(Fl_Widget* widget, std::vector<std::string>& out) {
  if (!widget->visible()) return;
  if (widget->label() != nullptr && *widget->label()) out.push_back(withoutMarkers(widget->label()));
  if (Fl_Input_* input = dynamic_cast<Fl_Input_*>(widget); input && input->value()[0])
    out.emplace_back(input->value());
  if (Fl_Group* group = widget->as_group())
    for (int i = 0; i < group->children(); ++i) collectTexts(group->child(i), out);
}

}  // namespace

bool displayRequired() {
  const char* required = std::getenv("ZQ_REQUIRE_DISPLAY");
  return required != nullptr && std::string(required) == "1";
}

bool openDisplay() {
  static const bool open = [] {
    // FLTK ends the program when it cannot open the display, so we open it
    // and hand it over (closing it could make the server reset meanwhile).
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    fl_open_display(display);
    look::applyLook();
    return true;
  }();
  return open;
}

Fl_Window* findWindow(std::string_view caption) {
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->shown() && w->label() != nullptr && caption == w->label()) return w;
  return nullptr;
}

Fl_Widget* findWidget(Fl_Group* root, std::string_view label) {
  if (root == nullptr) return nullptr;
  for (int i = 0; i < root->children(); ++i) {
    Fl_Widget* child = root->child(i);
    if (child->label() != nullptr && withoutMarkers(child->label()) == label) return child;
    if (Fl_Widget* inner = findWidget(child->as_group(), label)) return inner;
  }
  return nullptr;
}

std::vector<std::string> texts(Fl_Group* root) {
  std::vector<std::string> out;
  if (root != nullptr)
    for (int i = 0; i < root->children(); ++i) collectTexts(root->child(i), out);
  return out;
}

void moveTo(Fl_Window* window, int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window->x_root() + x;
  Fl::e_y_root = window->y_root() + y;
  Fl::e_state = 0;
  Fl::handle(FL_MOVE, window);
}

void clickAt(Fl_Window* window, int x, int y, int clicks) {
  // The pointer moves there first, as a real one does.
  moveTo(window, x, y);
  for (int i = 0; i < clicks; ++i) {
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_clicks = i;
    Fl::e_is_click = 1;
    Fl::e_state = FL_BUTTON1;
    Fl::handle(FL_PUSH, window);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, window);
  }
  Fl::e_clicks = 0;
}

void click(Fl_Widget* widget) {
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  int x = widget->x() + widget->w() / 2;
  int y = widget->y() + widget->h() / 2;
  if (widget->as_window()) x -= widget->x(), y -= widget->y();
  clickAt(window, x, y);
}

void doubleClick(Fl_Widget* widget) {
  Fl_Window* window = widget->window();
  clickAt(window, widget->x() + widget->w() / 2, widget->y() + widget->h() / 2, 2);
}

void pressKey(int key, int state) {
  static char text[2];
  text[0] = (key < 0x80 && key >= 0x20 && !(state & (FL_CTRL | FL_ALT))) ? char(key) : '\0';
  text[1] = '\0';
  if (key == FL_Enter) text[0] = '\r';
  if (key == FL_Escape) text[0] = '\033';
  if (key == FL_Tab) text[0] = '\t';
  Fl::e_keysym = key;
  Fl::e_state = state;
  Fl::e_text = text;
  Fl::e_length = text[0] ? 1 : 0;
  Fl_Window* window = keyWindow();
  if (window != nullptr) Fl::handle(FL_KEYDOWN, window);
  Fl::e_state = 0;
  if (window != nullptr && Fl::first_window() != nullptr) Fl::handle(FL_KEYUP, window);
}

void typeText(std::string_view text) {
  static std::string buffer;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    buffer.assign(text.substr(i, n));
    Fl::e_keysym = c < 0x80 ? c : 0;
    Fl::e_state = 0;
    Fl::e_text = buffer.data();
    Fl::e_length = static_cast<int>(buffer.size());
    if (Fl_Window* window = keyWindow()) Fl::handle(FL_KEYDOWN, window);
    i += n;
  }
}

void replaceText(Fl_Widget* input, std::string_view text) {
  click(input);
  pressKey('a', FL_CTRL);
  if (text.empty()) {
    pressKey(FL_Delete);
  } else {
    typeText(text);
  }
}

void clickItem(Fl_Tree* tree, Fl_Tree_Item* item, int clicks) {
  tree->show_item_middle(item);
  settle();  // items know where they are once drawn
  clickAt(tree->window(), item->label_x() + std::min(item->label_w(), 20) / 2,
          item->label_y() + item->label_h() / 2, clicks);
}

Fl_Tree_Item* childItem(Fl_Tree_Item* parent, std::string_view label) {
  for (int i = 0; parent != nullptr && i < parent->children(); ++i)
    if (parent->child(i)->label() != nullptr && label == parent->child(i)->label())
      return parent->child(i);
  return nullptr;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Fl::wait(0.01);
  }
  return true;
}

void settle() {
  for (int i = 0; i < 5; ++i) Fl::check();
  Fl::flush();
  if (fl_display != nullptr) XSync(fl_display, False);
  Fl::check();
}

// ---------------------------------------------------------------- dialogs

namespace {
constexpr double kDialogPoll = 0.01;
}

DialogAnswer::DialogAnswer(std::string caption, std::string button,
                           std::function<void(Fl_Window*)> before)
    : caption_(std::move(caption)), button_(std::move(button)), before_(std::move(before)) {
  Fl::add_timeout(kDialogPoll, &DialogAnswer::poll, this);
}

DialogAnswer::~DialogAnswer() { Fl::remove_timeout(&DialogAnswer::poll, this); }

void DialogAnswer::poll(void* data) {
  auto* self = static_cast<DialogAnswer*>(data);
  // Not armed again until this dialog is answered: the events handled below
  // must not answer it a second time.
  Fl_Window* dialog = findWindow(self->caption_);
  if (dialog != nullptr) {
    settle();  // drawn, as a person sees it
    if (self->before_) self->before_(dialog);
    self->texts_ = gui::texts(dialog);
    ++self->count_;
    if (Fl_Widget* button = findWidget(dialog, self->button_)) click(button);
    // A test that failed inside the dialog leaves it open: close it, so
    // that the test ends instead of waiting for ever.
    if (dialog->shown() && ::testing::Test::HasFailure()) dialog->hide();
  }
  Fl::add_timeout(kDialogPoll, &DialogAnswer::poll, self);
}

}  // namespace zq::gui
