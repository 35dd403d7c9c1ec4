#include "wizard/window_main.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdio>
#include <memory>

#include "core/dialogs.h"
#include "core/event_loop.h"
#include "core/machine_choice.h"
#include "ui/fltk_dialogs.h"
#include "ui/fltk_event_loop.h"
#include "ui/look.h"
#include "wizard/auto_run.h"
#include "wizard/mainform.h"

namespace zq {

bool displayAvailable() {
  if (fl_display) return true;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  fl_open_display(display);
  return true;
}

int windowMain(std::string_view machineOption, bool automatedStart) {
  MachineChoice choice;
  AutoRunSetup setup;
  if (!openInstalledSetup(machineOption, choice, setup)) return 1;
  setup.schedule.program.machineFolder = choice.folder;

  look::applyLook();
  setCurrentEventLoop(std::make_unique<FltkEventLoop>());
  setCurrentDialogs(std::make_unique<FltkDialogs>(std::u16string(editionTexts(setup.edition).title)));
  Tmainform form(setup, automatedStart);
  form.show();
  currentEventLoop().post([&form] { form.formActivate(); });
  Fl::run();
  if (!automatedStart) return 0;
  return exitStatus(form.lastRun());
}

}  // namespace zq
