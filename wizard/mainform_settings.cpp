// Tmainform: the controls and the saved settings. Settings mirrors the
// controls; loadSettings fills them once at creation, saveSettings writes
// them back when a run starts.
#include <array>

#include "core/event_loop.h"
#include "core/registry_helpers.h"
#include "core/text.h"
#include "selection/tree_zvb.h"
#include "wizard/schedule.h"
#include "wizard/mainform.h"

namespace zq {
namespace {

// A list position: -1 (or one past the end) leaves the list without a
// selection, as a missing or unreadable value does.
void setIndex(Fl_Choice* list, int64_t index) {
  if (index >= 0 && index < list->size() - 1) {
    list->value(static_cast<int>(index));
  } else {
    list->value(static_cast<const Fl_Menu_Item*>(nullptr));
  }
}

std::u16string textOf(const Fl_Input* edit) { return utf8ToWide(edit->value()); }
void setText(Fl_Input* edit, const std::u16string& text) {
  edit->value(wideToUtf8(text).c_str());
}

}  // namespace

void Tmainform::loadSettings() {
  zq::loadSettings(settings_, edition_);
  controlsFromSettings();
}

void Tmainform::saveSettings() {
  settingsFromControls();
  SaveOptions options;
  options.automatedRun = automatedRun_;
  options.saveSearchTree = [this] {
    std::string ignored;
    saveResultTree(resultTreeFilePath(), tree_, ignored);
  };
  zq::saveSettings(settings_, edition_, options);
}

void Tmainform::controlsFromSettings() {
  const Settings& s = settings_;
  driveradio->value(s.destination == DestinationKind::Drive);
  discradio->value(s.destination == DestinationKind::Disc);
  ftpradio->value(s.destination == DestinationKind::Ftp);
  datestamp->value(s.dateStamp);
  setText(transferfilepath, s.destinationPath);
  setText(backupfilename, s.backupFileName);
  selectBurner();
  erasedisc->value(s.eraseDisc);
  eject->value(s.eject);
  setText(ftpserver, s.ftpServer);
  setText(port, s.ftpPort);
  setText(username, s.ftpUserName);
  setText(password, s.ftpPassword);
  setText(serverpath, s.ftpDirectory);
  pasv->value(s.ftpPassive);

  if (s.shadowCopyAllowed) shadowcopy->activate(); else shadowcopy->deactivate();
  shadowcopy->value(s.shadowCopy);
  autoclose->value(s.autoClose);
  schedulecheck->value(s.scheduleBackup);
  if (s.scheduleBackup) {
    // Filling the day list picks first entries; the stored ones follow.
    const std::array<int64_t, 4> stored{s.when, s.hour, s.minute, s.ampm};
    setIndex(schedule, s.schedule);
    fillWhenList();
    refreshControls();
    setIndex(when, stored[0]);
    setIndex(hour, stored[1]);
    setIndex(minute, stored[2]);
    setIndex(ampm, stored[3]);
  }
  encrypt->value(s.encrypt);
  setText(passphrase, s.passphrase);
  setText(confirmpassphrase, s.confirmPassphrase);
  programsArea->load(s);
  manualArea->load(s);
  specifyfiles->value(s.specifyFiles);
  backupallfiles->value(!s.specifyFiles);
}

void Tmainform::settingsFromControls() {
  Settings& s = settings_;
  s.destination = discradio->value()  ? DestinationKind::Disc
                  : ftpradio->value() ? DestinationKind::Ftp
                                      : DestinationKind::Drive;
  s.dateStamp = datestamp->value() != 0;
  s.destinationPath = textOf(transferfilepath);
  s.backupFileName = textOf(backupfilename);
  storeBurner();
  s.eraseDisc = erasedisc->value() != 0;
  s.eject = eject->value() != 0;
  s.ftpServer = textOf(ftpserver);
  s.ftpPort = textOf(port);
  s.ftpUserName = textOf(username);
  s.ftpPassword = textOf(password);
  s.ftpDirectory = textOf(serverpath);
  s.ftpPassive = pasv->value() != 0;

  s.shadowCopy = shadowcopy->value() != 0;
  s.autoClose = autoclose->value() != 0;
  s.scheduleBackup = schedulecheck->value() != 0;
  s.schedule = schedule->value();
  s.when = when->value();
  s.hour = hour->value();
  s.minute = minute->value();
  s.ampm = ampm->value();
  s.encrypt = encrypt->value() != 0;
  s.passphrase = textOf(passphrase);
  s.confirmPassphrase = textOf(confirmpassphrase);
  programsArea->store(s);
  manualArea->store(s);
  s.specifyFiles = specifyfiles->value() != 0;
}

void Tmainform::fillWhenList() {
  // The schedule module fills the day list and picks the first time entries
  // on the settings mirror; the lists follow it.
  settings_.schedule = schedule->value();
  settings_.when = when->value();
  settings_.hour = hour->value();
  settings_.minute = minute->value();
  settings_.ampm = ampm->value();
  std::vector<std::u16string> entries;
  if (!zq::fillWhenList(settings_, &entries)) return;
  when->clear();
  for (const std::u16string& entry : entries) when->add(wideToUtf8(entry).c_str());
  setIndex(when, settings_.when);
  setIndex(hour, settings_.hour);
  setIndex(minute, settings_.minute);
  setIndex(ampm, settings_.ampm);
}

// The disc page's lists. Until a burner component lists the writers, the
// lists stay empty and the disc settings say that there is no burner.
void Tmainform::fillBurnerLists() {
  // A remembered "stdio:" pseudo-drive joins the list after the real
  // drives, so the remembered name finds it when the settings are loaded.
  burner_ = std::make_unique<DiscBurner>(currentEventLoop(), setup_.burnerProgram);
  if (burner_->initialize()) {
    burner_->addPseudoDrive(
        wideToUtf8(readUserRegString(settingsKey(edition_), u"burndevice", u"")));
  }
  burnerLists_ = zq::fillBurnerLists(*burner_);
  auto fill = [](Fl_Choice* list, const std::vector<std::u16string>& entries, int selected) {
    list->clear();
    for (const std::u16string& entry : entries) {
      // Added under a stand-in and then renamed: names may hold "/" and the
      // menu would make submenus of them.
      const int at = list->add("-");
      list->replace(at, wideToUtf8(entry).c_str());
    }
    setIndex(list, selected);
  };
  fill(drive, burnerLists_.drives, burnerLists_.drive);
  fill(speed, burnerLists_.speeds, burnerLists_.speed);
}

void Tmainform::selectBurner() {
  if (!burner_ || !burner_->initialized()) return;
  setIndex(speed, selectSpeed(settings_.burnSpeed, burnerLists_.speeds.size()));
  setIndex(drive, selectDrive(burnerLists_.devices, wideToUtf8(settings_.burnDevice)));
}

void Tmainform::storeBurner() {
  const int at = drive->value();
  settings_.burnDevice =
      at >= 0 && at < static_cast<int>(burnerLists_.devices.size())
          ? utf8ToWide(burnerLists_.devices[static_cast<size_t>(at)])
          : u"";
  settings_.burnSpeed = speed->value() >= 0 ? speedFactorAt(speed->value()) : -1;
}

}  // namespace zq
