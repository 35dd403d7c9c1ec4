#include "wizard/wizard_flow.h"

#include "core/codepage.h"
#include "core/machine.h"
#include "core/text.h"
#include "wizard/archive_name.h"

namespace zq {
namespace {

constexpr std::u16string_view kBackupWelcome =
    u"Zarvo Backup Prime was designed to ease the task of backing up your data from various "
    u"common programs.  You simply select the programs you want to backup and Zarvo Backup will "
    u"find and backup your data to a self restoring executable archive.\n\nThis executable "
    u"archive can be run on any computer and a wizard will guide you through restoring your "
    u"data files to their proper locations.\n\n";
constexpr std::u16string_view kTransferWelcome =
    u"Quillo Transfer Prime was designed to ease the task of transfering your data from various "
    u"common programs from one computer to another.  You simply select the programs you want to "
    u"transfer and Quillo Transfer will organize your data to a self restoring executable "
    u"archive.\n\nThis executable archive can be run on any computer and a wizard will guide you "
    u"through restoring your data files to their proper locations.\n\n";

std::u16string preSearch(std::u16string_view title) {
  return std::u16string(title) +
         u" must search your computer for the file types you have selected to backup.  Once the "
         u"search has completed would you like to...";
}

EditionTexts backupTexts() {
  EditionTexts t;
  t.title = applicationTitle(Edition::Backup);
  t.formCaption = t.title;
  t.welcomeTitle = u"Welcome to " + std::u16string(t.title) + u"!";
  t.welcomeInfo = std::u16string(kBackupWelcome) +
                  u"This wizard will guide you through backing up your data.";
  t.destinationPageCaption = u"Backup Destination";
  t.destinationTitle = u"Backup Destination";
  t.driveRadio = u"Backup to a local or network drive.";
  t.discRadio = u"Burn backup to a CD or DVD disc.";
  t.ftpRadio = u"Backup to an FTP server.";
  t.backupFileNameLabel = u"Backup Filename:";
  t.readyPageCaption = u"Ready to Backup";
  t.almostReadyTitle = u"Almost Ready to Backup...";
  t.closeProgramsLabel =
      u"It is strongly recommended that you close all the programs you have chosen to backup "
      u"and any programs that might be accessing the files you have selected to backup.";
  t.preSearchLabel = preSearch(t.title);
  t.backupAllFiles = u"Backup all the files.";
  t.specifyFiles = u"Specify which files and folders to backup.";
  t.readyFoot = u"Click 'Backup!' to start the backup.";
  t.readyNextCaption = u"&Backup!";
  t.progressTitle = u"Performing Backup...";
  t.emptySelectionWarning = u"You haven't chosen any programs or files to backup!";
  t.helpFile = u"zarvobackupprime.html";
  t.offersOptionsPage = true;
  t.offersDateStamp = true;
  return t;
}

EditionTexts transferTexts() {
  EditionTexts t;
  t.title = applicationTitle(Edition::Transfer);
  t.formCaption = u"Quillo Transfer Prime 3.2";  // the title and the version
  t.welcomeTitle = u"Welcome to " + std::u16string(t.title) + u"!";
  t.welcomeInfo = std::u16string(kTransferWelcome) + u"This wizard will guide you through.";
  t.destinationPageCaption = u"Transfer Destination";
  t.destinationTitle = u"Transfer File Destination";
  t.driveRadio = u"Save transfer file to a local or network drive.";
  t.discRadio = u"Burn transfer file to a CD or DVD disc.";
  t.ftpRadio = u"Send transfer file to an FTP server.";
  t.backupFileNameLabel = u"Transfer Archive Filename:";
  t.readyPageCaption = u"Ready to Transfer";
  t.almostReadyTitle = u"Almost Ready to Create Transfer Archive...";
  t.closeProgramsLabel =
      u"It is strongly recommended that you close all the programs you have chosen to transfer "
      u"and any programs that might be accessing the files you have selected to transfer.";
  t.preSearchLabel = preSearch(t.title);
  t.backupAllFiles = u"Transfer all the files.";
  t.specifyFiles = u"Specify which files and folders to transfer.";
  t.readyFoot = u"Click 'Start!' to start archiving.";
  t.readyNextCaption = u"&Start!";
  t.progressTitle = u"Creating Executable Transfer Archive...";
  t.emptySelectionWarning = u"You haven't chosen any programs or files to transfer!";
  t.helpFile = u"quillotransferprime.html";
  t.offersOptionsPage = false;
  t.offersDateStamp = false;
  return t;
}

Page stepped(Page page, int by) { return static_cast<Page>(pageIndex(page) + by); }

}  // namespace

const EditionTexts& editionTexts(Edition edition) {
  static const EditionTexts backup = backupTexts();
  static const EditionTexts transfer = transferTexts();
  return edition == Edition::Backup ? backup : transfer;
}

std::u16string_view pageCaption(Page page, Edition edition) {
  switch (page) {
    case Page::Welcome: return u"Welcome";
    case Page::Programs: return u"Program and File Selection";
    case Page::Destination: return editionTexts(edition).destinationPageCaption;
    case Page::Options: return u"Options and Settings";
    case Page::Ready: return editionTexts(edition).readyPageCaption;
    case Page::Search: return u"Searching...";
    case Page::Backup: return u"Backing Up...";
  }
  return {};
}

Page nextPage(Page page, Edition edition) {
  if (page == Page::Backup) return page;
  Page next = stepped(page, 1);
  if (next == Page::Options && !editionTexts(edition).offersOptionsPage) next = stepped(next, 1);
  return next;
}

Page previousPage(Page page, Edition edition) {
  if (page == Page::Welcome) return page;
  Page previous = stepped(page, -1);
  if (previous == Page::Options && !editionTexts(edition).offersOptionsPage) {
    previous = stepped(previous, -1);
  }
  return previous;
}

std::array<TabState, kPageCount> tabStates(Phase phase, Edition edition) {
  std::array<TabState, kPageCount> tabs{};
  switch (phase) {
    case Phase::Editing:
      for (int i = 0; i <= pageIndex(Page::Ready); ++i) tabs[i] = {true, true};
      if (!editionTexts(edition).offersOptionsPage) tabs[pageIndex(Page::Options)] = {};
      break;
    case Phase::Searching:
      tabs[pageIndex(Page::Search)] = {true, false};
      break;
    case Phase::Running:
      break;
  }
  return tabs;
}

std::optional<std::u16string> passphraseProblem(std::u16string_view passphrase,
                                                uint32_t codePage) {
  if (passphrase.size() < kShortestPassphrase) return std::u16string(kShortPassphraseText);
  const std::u16string outside = charactersOutside(passphrase, codePage);
  if (outside.empty()) return std::nullopt;
  return u"Your passphrase contains characters that this computer's code page (" +
         utf8ToWide(std::to_string(codePage)) + u") cannot hold: " + outside +
         u"\nPlease choose a passphrase without them.";
}

std::optional<ReadyProblem> readyPageProblem(const Settings& settings,
                                             std::u16string_view driveText, Edition edition) {
  if (settings.encrypt && settings.passphrase != settings.confirmPassphrase) {
    return ReadyProblem{Page::Options, u"Your passphrases do not match!", true};
  }
  if (settings.encrypt) {
    if (auto problem = passphraseProblem(settings.passphrase, currentMachine().ansiCodePage())) {
      return ReadyProblem{Page::Options, *problem, true};
    }
  }
  if (selectionCount(settings.selection) == 0 && settings.manualSelection.items().empty()) {
    return ReadyProblem{Page::Programs, std::u16string(editionTexts(edition).emptySelectionWarning),
                        false};
  }
  if (auto problem = archiveFileNameProblem(settings.backupFileName)) {
    return ReadyProblem{Page::Destination, std::u16string(*problem), false};
  }
  switch (settings.destination) {
    case DestinationKind::Drive:
      if (settings.destinationPath.empty()) {
        return ReadyProblem{Page::Destination, u"You haven't chosen a destination path!", false};
      }
      break;
    case DestinationKind::Disc:
      if (driveText.empty()) {
        return ReadyProblem{Page::Destination, u"You haven't chosen a CD/DVD burner!", false};
      }
      break;
    case DestinationKind::Ftp:
      if (settings.ftpServer.empty()) {
        return ReadyProblem{Page::Destination, u"You haven't specified a FTP server!", false};
      }
      break;
  }
  return std::nullopt;
}

std::u16string closeQuestion(Edition edition) {
  return u"Are you sure you want to close " + std::u16string(editionTexts(edition).title) + u"?";
}

}  // namespace zq
