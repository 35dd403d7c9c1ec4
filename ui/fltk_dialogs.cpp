#include "ui/fltk_dialogs.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>

#include "core/text.h"
#include "ui/icons.h"
#include "ui/look.h"
#include "ui/text_box.h"

namespace zq {

namespace {

constexpr int kIconSize = 32;
constexpr int kPad = 16;           // around the message
constexpr int kTextGap = 12;       // icon to text
constexpr int kMaxTextWidth = 380;
constexpr int kMinTextWidth = 120;

// The icon with, for a question, its mark drawn as text over the disc.
class MessageIconBox : public Fl_Widget {
 public:
  MessageIconBox(int x, int y, MessageIcon icon)
      : Fl_Widget(x, y, kIconSize, kIconSize), icon_(icon), image_(messageIconImage(icon, kIconSize)) {}

 protected:
  void draw() override {
    image_->draw(x(), y());
    if (icon_ != MessageIcon::Question) return;
    fl_font(look::kBoldFont, kIconSize * 2 / 3);
    fl_color(FL_WHITE);
    fl_draw("?", x(), y(), w(), h(), FL_ALIGN_CENTER, nullptr, 0);
  }

 private:
  MessageIcon icon_;
  std::unique_ptr<Fl_RGB_Image> image_;
};

MessageIcon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Confirm: return MessageIcon::Question;
    case MessageKind::Error: return MessageIcon::Error;
    case MessageKind::Warning: return MessageIcon::Warning;
    case MessageKind::Info: break;
  }
  return MessageIcon::Information;
}

// A dialog's answer: which button closed it.
struct Answer {
  Fl_Window* window;
  bool yes = false;
};

void answerYes(Fl_Widget*, void* data) {
  auto* a = static_cast<Answer*>(data);
  a->yes = true;
  a->window->hide();
}

void answerNo(Fl_Widget*, void* data) {
  auto* a = static_cast<Answer*>(data);
  a->yes = false;
  a->window->hide();
}

Fl_Button* addButton(int x, int y, const char* label, Answer& answer, bool yes) {
  auto* button = new Fl_Button(x, y, look::kButtonWidth, look::kButtonHeight, label);
  button->callback(yes ? answerYes : answerNo, &answer);
  return button;
}

Fl_Window* ownerWindow(void* owner) { return static_cast<Fl_Window*>(owner); }

}  // namespace

NoCurrentGroup::NoCurrentGroup() : previous_(Fl_Group::current()) { Fl_Group::current(nullptr); }

NoCurrentGroup::~NoCurrentGroup() { Fl_Group::current(previous_); }

void runModal(Fl_Window& dialog, Fl_Window* owner, Fl_Widget* focus) {
  int sx, sy, sw, sh;
  if (owner != nullptr && owner->shown() && owner->visible()) {
    sx = owner->x();
    sy = owner->y();
    sw = owner->w();
    sh = owner->h();
  } else {
    Fl::screen_work_area(sx, sy, sw, sh);
  }
  dialog.position(sx + (sw - dialog.w()) / 2, sy + (sh - dialog.h()) / 2);
  dialog.set_modal();
  dialog.show();
  // Only once shown: focus given earlier keeps FLTK from making it modal.
  if (focus != nullptr) focus->take_focus();
  while (dialog.shown()) Fl::wait();
}

FltkDialogs::FltkDialogs(std::u16string applicationTitle) : title_(std::move(applicationTitle)) {}

bool FltkDialogs::message(void* owner, MessageKind kind, std::u16string_view caption,
                          std::u16string_view text) {
  NoCurrentGroup noGroup;
  const bool question = kind == MessageKind::Confirm;
  const std::u16string_view title = kind == MessageKind::Info && caption.empty() ? title_ : caption;

  // The text decides the size: as wide as its longest line up to the
  // limit, as tall as its lines, never shorter than the icon.
  TextBox measure(0, 0, 0, 0, wideToUtf8(text));
  const int textWidth = std::max(measure.widthFor(kMaxTextWidth), kMinTextWidth);
  const int textHeight = measure.heightFor(textWidth);
  const int buttons = question ? 2 : 1;
  const int buttonsWidth = buttons * look::kButtonWidth + (buttons - 1) * look::kButtonGap;
  const int bodyHeight = std::max(kIconSize, textHeight) + 2 * kPad;
  const int width = std::max(kPad + kIconSize + kTextGap + textWidth + kPad, buttonsWidth + 2 * kPad);
  const int height = bodyHeight + look::kButtonHeight + 2 * look::kMargin + 4;

  Fl_Window window(width, height);
  window.copy_label(wideToUtf8(title).c_str());
  Answer answer{&window};
  // White message area over a band of buttons, as desktop message boxes are.
  auto* body = new Fl_Box(0, 0, width, bodyHeight);
  body->box(FL_FLAT_BOX);
  body->color(look::kField);
  new MessageIconBox(kPad, kPad, iconOf(kind));
  const int textY = kPad + std::max(0, (kIconSize - textHeight) / 2);
  new TextBox(kPad + kIconSize + kTextGap, textY, textWidth, textHeight, wideToUtf8(text));

  const int buttonY = bodyHeight + look::kMargin + 2;
  int x = width - kPad - buttonsWidth;
  Fl_Button* first;
  if (question) {
    first = addButton(x, buttonY, "&Yes", answer, true);
    addButton(x + look::kButtonWidth + look::kButtonGap, buttonY, "&No", answer, false);
  } else {
    first = addButton(x, buttonY, "OK", answer, true);
  }
  first->shortcut(FL_Enter);
  window.end();
  // Escape and the close box answer No (or OK).
  window.callback(question ? answerNo : answerYes, &answer);
  answer.yes = !question;

  runModal(window, ownerWindow(owner), first);
  return answer.yes;
}

bool FltkDialogs::input(void* owner, std::u16string_view caption, std::u16string_view prompt,
                        std::u16string& text) {
  NoCurrentGroup noGroup;
  constexpr int kWidth = 420;
  constexpr int kInner = kWidth - 2 * look::kMargin;
  TextBox measure(0, 0, 0, 0, wideToUtf8(prompt));
  const int promptHeight = measure.heightFor(kInner);
  const int editY = look::kMargin + promptHeight + 2;
  const int buttonY = editY + look::kInputHeight + 10;
  const int height = buttonY + look::kButtonHeight + look::kMargin;

  Fl_Window window(kWidth, height);
  window.copy_label(wideToUtf8(caption).c_str());
  Answer answer{&window};
  new TextBox(look::kMargin, look::kMargin, kInner, promptHeight, wideToUtf8(prompt));
  auto* edit = new Fl_Input(look::kMargin, editY, kInner, look::kInputHeight);
  edit->value(wideToUtf8(text).c_str());
  const int cancelX = kWidth - look::kMargin - look::kButtonWidth;
  auto* ok = addButton(cancelX - look::kButtonGap - look::kButtonWidth, buttonY, "OK", answer, true);
  ok->shortcut(FL_Enter);
  addButton(cancelX, buttonY, "&Cancel", answer, false);
  window.end();
  window.callback(answerNo, &answer);
  edit->position(edit->size(), 0);  // all of it selected, ready to be typed over

  runModal(window, ownerWindow(owner), edit);
  if (answer.yes) text = utf8ToWide(edit->value());
  return answer.yes;
}

}  // namespace zq
