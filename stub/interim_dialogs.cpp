#include "stub/interim_dialogs.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>

#include <memory>

#include "core/dialogs.h"
#include "core/text.h"

namespace zq {
namespace {

class FlAskDialogs : public Dialogs {
 public:
  bool message(void*, MessageKind kind, std::u16string_view caption,
               std::u16string_view text) override {
    const std::string title = wideToUtf8(caption);
    const std::string body = wideToUtf8(text);
    fl_message_title(title.c_str());
    switch (kind) {
      case MessageKind::Confirm:
        return fl_choice("%s", "No", "Yes", nullptr, body.c_str()) == 1;
      case MessageKind::Error:
      case MessageKind::Warning:
        fl_alert("%s", body.c_str());
        return true;
      case MessageKind::Info:
        fl_message("%s", body.c_str());
        return true;
    }
    return true;
  }
  bool input(void*, std::u16string_view caption, std::u16string_view prompt,
             std::u16string& text) override {
    const std::string title = wideToUtf8(caption);
    fl_message_title(title.c_str());
    const char* typed = fl_input("%s", wideToUtf8(text).c_str(), wideToUtf8(prompt).c_str());
    if (typed == nullptr) return false;
    text = utf8ToWide(typed);
    return true;
  }
};

}  // namespace

void installInterimDialogs() { setCurrentDialogs(std::make_unique<FlAskDialogs>()); }

bool chooseFolderInterim(void* owner, std::u16string& folder) {
  return inputBox(owner, u"Browse", u"Folder:", folder);
}

}  // namespace zq
