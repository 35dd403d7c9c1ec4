#include "wizard/window_main.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdio>
#include <memory>

#include "core/machine_choice.h"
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
  std::string error;
  std::unique_ptr<Machine> machine = openMachineFromOption(machineOption, choice, error);
  if (!machine) {
    std::fprintf(stderr, "zarvoquilloprime: %s\n", error.c_str());
    return 1;
  }
  setCurrentMachine(std::move(machine));
  AutoRunSetup setup;
  std::string problem;
  if (!installedSetup(setup, problem)) {
    std::fprintf(stderr, "zarvoquilloprime: %s\n", problem.c_str());
    return 1;
  }

  Fl::scheme("gtk+");
  Tmainform form(setup, automatedStart);
  form.show();
  Fl::add_timeout(0.0, [](void* data) { static_cast<Tmainform*>(data)->formActivate(); }, &form);
  Fl::run();
  if (!automatedStart) return 0;
  return form.lastRun().succeeded() ? 0 : 1;
}

}  // namespace zq
