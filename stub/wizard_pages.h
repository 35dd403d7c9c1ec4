// The restore wizard's page flow without widgets: which page shows, which
// tabs are offered, the states and captions of Back and Next, and what Next,
// Back, a tab click and the end of the run do. The window mirrors this state
// after every call; tests drive it directly.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zq {

enum class StubPage { Welcome, Programs, Destination, Ready, Restoring };
inline constexpr int kStubPageCount = 5;

// Button captions ("&" marks the shortcut letter).
inline constexpr std::u16string_view kBackCaption = u"<  &Back";
inline constexpr std::u16string_view kFirstNextCaption = u"&Next  >";  // until the first change
inline constexpr std::u16string_view kNextCaption = u"&Next >";
inline constexpr std::u16string_view kRestoreCaption = u"&Restore!";
inline constexpr std::u16string_view kFinishCaption = u"Finish";
inline constexpr std::u16string_view kCancelCaption = u"&Cancel";

// The tab captions, in page order.
extern const std::array<std::u16string_view, kStubPageCount> kStubTabCaptions;

class StubPages {
 public:
  // The backup edition offers the program page; the transfer edition passes
  // over it, so every program is restored.
  explicit StubPages(bool backupEdition);

  StubPage current() const { return current_; }
  bool tabShown(StubPage page) const { return tabShown_[static_cast<int>(page)]; }
  bool backEnabled() const { return backEnabled_; }
  bool nextEnabled() const { return nextEnabled_; }
  bool cancelEnabled() const { return cancelEnabled_; }
  const std::u16string& nextCaption() const { return nextCaption_; }
  // True once the restoring page has been entered: the run is to start.
  bool runStarted() const { return runStarted_; }
  bool runFinished() const { return runFinished_; }

  enum class NextResult {
    Moved,          // another page shows
    Close,          // Finish was pressed: the program ends
    MissingFolder,  // back on the destination page; say "You must specify..."
  };
  // Next. `specifyFolder` and `destinationEmpty` describe the destination page.
  NextResult next(bool specifyFolder, bool destinationEmpty);
  // Back.
  void back();
  // A click on a shown tab.
  void selectTab(StubPage page);
  // The run has ended: only Finish remains.
  void finishRun();

 private:
  void show(StubPage page);

  bool backupEdition_;
  StubPage current_ = StubPage::Welcome;
  std::array<bool, kStubPageCount> tabShown_{};
  bool backEnabled_ = false;
  bool nextEnabled_ = true;
  bool cancelEnabled_ = true;
  bool runStarted_ = false;
  bool runFinished_ = false;
  std::u16string nextCaption_{kFirstNextCaption};
};

}  // namespace zq
