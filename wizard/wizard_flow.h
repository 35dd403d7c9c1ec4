// The wizard's page logic without widgets: the edition's texts, the order of
// the pages, which tabs show, and what the ready page refuses. The window
// (wizard/mainform) asks these and sets its widgets from the answers, so the
// rules are tested without a display.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/edition.h"
#include "wizard/settings.h"

namespace zq {

// The pages in the order of the tabs and of Next.
enum class Page { Welcome, Programs, Destination, Options, Ready, Search, Backup };
inline constexpr int kPageCount = 7;
constexpr int pageIndex(Page page) { return static_cast<int>(page); }

// Texts and choices that differ between the editions.
struct EditionTexts {
  std::u16string_view title;        // application title
  std::u16string_view formCaption;  // window caption
  std::u16string welcomeTitle;
  std::u16string welcomeInfo;
  std::u16string_view destinationPageCaption;
  std::u16string_view destinationTitle;
  std::u16string_view driveRadio;
  std::u16string_view discRadio;
  std::u16string_view ftpRadio;
  std::u16string_view backupFileNameLabel;
  std::u16string_view readyPageCaption;
  std::u16string_view almostReadyTitle;
  std::u16string_view closeProgramsLabel;
  std::u16string preSearchLabel;
  std::u16string_view backupAllFiles;
  std::u16string_view specifyFiles;
  std::u16string_view readyFoot;       // `Label14`
  std::u16string_view readyNextCaption;
  std::u16string_view progressTitle;   // while running
  std::u16string_view emptySelectionWarning;
  std::u16string_view helpFile;        // beside the program
  bool offersOptionsPage = false;
  bool offersDateStamp = false;
};

const EditionTexts& editionTexts(Edition edition);

// The caption of each page's tab (the destination and ready pages follow the
// edition).
std::u16string_view pageCaption(Page page, Edition edition);

// Next and Back by index; the transfer edition steps over the options page
// both ways. Welcome has no previous page and the progress page no next (the
// page itself is returned).
Page nextPage(Page page, Edition edition);
Page previousPage(Page page, Edition edition);

// What the wizard is doing, for the tabs.
enum class Phase {
  Editing,    // pages 1 to 5 (4 only in the backup edition)
  Searching,  // the file-type search runs or shows its result
  Running,    // the backup runs or has ended
};

struct TabState {
  bool visible = false;
  bool enabled = false;
};

// The tab of each page in a phase.
std::array<TabState, kPageCount> tabStates(Phase phase, Edition edition);

// Why the ready page does not go on: the warning and the page to show.
struct ReadyProblem {
  Page page = Page::Ready;
  std::u16string text;
  bool focusPassphrase = false;
};

// The passphrase is matched without regard to case and only the first 24
// characters count; shorter than this it gives almost no key.
inline constexpr size_t kShortestPassphrase = 5;
inline constexpr std::u16string_view kShortPassphraseText =
    u"Your passphrase must be at least 5 characters long!";

// Why a passphrase cannot key an archive made on a computer of this ANSI code
// page: it is shorter than five characters, or it holds characters the code
// page cannot hold. The key is made of the passphrase's bytes in that code
// page, so such characters would all become "?", and any passphrase with
// other such characters in their place would open the archive. Nothing when
// the passphrase is fit.
std::optional<std::u16string> passphraseProblem(std::u16string_view passphrase,
                                                uint32_t codePage);

// The ready page's checks, in order: passphrases that differ, a passphrase
// that is too short or holds characters this computer's code page cannot
// hold, nothing chosen (no catalogue row and no ticked manual
// item), an archive name that is not a plain file name, a destination
// without its folder, burner or server. `driveText` is the text of the
// burner list. Nothing when the run may start.
std::optional<ReadyProblem> readyPageProblem(const Settings& settings,
                                             std::u16string_view driveText, Edition edition);

// "Are you sure you want to close " + title + "?"
std::u16string closeQuestion(Edition edition);

}  // namespace zq
