#include "stub/window_entry.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <cstdlib>

#include "core/dialogs.h"
#include "core/host_file.h"
#include "core/machine_choice.h"
#include "core/text.h"
#include "stub/archive_opening.h"
#include "stub/choose_passphrase.h"
#include "stub/fallback_fonts.h"
#include "stub/stub_texts.h"
#include "stub/stub_window.h"
#include "stub/terminal_flow.h"
#include "ui/fltk_dialogs.h"
#include "ui/folder_picker.h"
#include "ui/look.h"

namespace zq {

bool displayAvailable() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
}

int runWindowed(const StubOptions& options) {
  // Before the first font is opened.
  const FallbackFonts fonts;
  look::applyLook();
  Fl_Window::default_xclass("stub");
  auto dialogs = std::make_unique<FltkDialogs>(std::u16string(stubtext::kApplicationTitle));
  FltkDialogs& shownDialogs = *dialogs;
  setCurrentDialogs(std::move(dialogs));

  CarriedArchive archive;
  std::string error;
  if (!archive.open(runningProgramPath(), error)) {
    errorBox(nullptr, stubtext::kNoData);
    return kExitBadUse;
  }
  MachineChoice choice;
  auto machine = openMachineFromOption(options.machine, choice, error);
  if (!machine) {
    errorBox(nullptr, utf8ToWide(error));
    return kExitBadUse;
  }
  setCurrentMachine(std::move(machine));

  ArchiveReader& reader = archive.reader();
  if (reader.encrypted()) {
    Tchoosephrase dialog(reader);
    // Cancelled: the program ends without a word.
    if (!dialog.showModal()) return kExitFailed;
  }
  std::string note;
  if (!reader.readRecords(&note)) {
    errorBox(nullptr, utf8ToWide("The archive's file records cannot be read: " + note));
    return kExitFailed;
  }

  // The folder picker of the destination page's Browse...
  Tdir dir;
  Tstubform form(reader, [&dir](void* owner, std::u16string& folder) {
    return browseForFolder(dir, static_cast<Fl_Window*>(owner), folder);
  });
  shownDialogs.setApplicationTitle(wizardTitle(productText(reader.trailer())));
  form.show();
  Fl::run();
  return form.exitStatus();
}

}  // namespace zq
