#include "stub/wizard_pages.h"

namespace zq {

const std::array<std::u16string_view, kStubPageCount> kStubTabCaptions = {
    u"Welcome", u"Program and File Selection", u"Restore Destination", u"Ready to Restore",
    u"Restoring..."};

namespace {

StubPage pageAt(int index) { return static_cast<StubPage>(index); }
int indexOf(StubPage page) { return static_cast<int>(page); }

}  // namespace

StubPages::StubPages(bool backupEdition) : backupEdition_(backupEdition) {
  tabShown_.fill(true);
  // The restoring page is reached only through Next.
  tabShown_[indexOf(StubPage::Restoring)] = false;
  if (!backupEdition_) tabShown_[indexOf(StubPage::Programs)] = false;
}

StubPages::NextResult StubPages::next(bool specifyFolder, bool destinationEmpty) {
  if (nextCaption_ == kFinishCaption) return NextResult::Close;
  if (!nextEnabled_) return NextResult::Moved;
  if (current_ == StubPage::Ready && specifyFolder && destinationEmpty) {
    show(StubPage::Destination);
    return NextResult::MissingFolder;
  }
  if (current_ == StubPage::Restoring) return NextResult::Moved;
  StubPage page = pageAt(indexOf(current_) + 1);
  if (!backupEdition_ && page == StubPage::Programs) page = StubPage::Destination;
  show(page);
  return NextResult::Moved;
}

void StubPages::back() {
  if (!backEnabled_ || current_ == StubPage::Welcome) return;
  StubPage page = pageAt(indexOf(current_) - 1);
  if (!backupEdition_ && page == StubPage::Programs) page = StubPage::Welcome;
  show(page);
}

void StubPages::selectTab(StubPage page) {
  if (tabShown(page) && page != current_) show(page);
}

void StubPages::finishRun() {
  runFinished_ = true;
  nextCaption_ = kFinishCaption;
  nextEnabled_ = true;
  cancelEnabled_ = false;
  tabShown_[indexOf(StubPage::Restoring)] = false;
}

// What the form does after every page change.
void StubPages::show(StubPage page) {
  current_ = page;
  nextEnabled_ = true;
  backEnabled_ = true;
  nextCaption_ = kNextCaption;
  if (page == StubPage::Welcome) backEnabled_ = false;
  if (page == StubPage::Ready) nextCaption_ = kRestoreCaption;
  if (page == StubPage::Restoring) {
    nextEnabled_ = false;
    backEnabled_ = false;
    // No way back: the run's own tab is the only one until it ends.
    for (int i = 0; i < kStubPageCount; ++i) tabShown_[i] = pageAt(i) == StubPage::Restoring;
    runStarted_ = true;
  }
}

}  // namespace zq
