// The disc destination as the wizard sets it up: the burner and its lists
// from the remembered choices, and the run's disc step bound to them.
#pragma once

#include <memory>
#include <string>

#include "archive/backup_run.h"
#include "delivery/burner.h"
#include "delivery/disc_lists.h"
#include "wizard/settings.h"

namespace zq {

// The choices of the destination page that the disc step needs.
struct DiscChoice {
  std::string device;  // full name at the drive list's position
  int speedFactor = 1;
  bool eraseDisc = false;
  bool eject = false;
};

struct DiscDestination {
  std::unique_ptr<DiscBurner> burner;
  BurnerLists lists;  // with the remembered writer and speed selected
};

// What the wizard does at creation for the disc page: device access, the
// remembered "stdio:" pseudo-drive added after the real drives, both lists
// filled, then the remembered writer and speed selected (the first entries
// when they are not offered). The settings then hold what the lists show,
// as the page's controls would. `program` is the burning tool to run.
DiscDestination openDiscDestination(Settings& settings, const std::string& program,
                                    EventLoop& loop);

// The page's choices at the lists' positions.
DiscChoice discChoice(const DiscDestination& destination, const Settings& settings);

// The run's disc step for a writer and the program's folder (Windows path,
// where "autorun.inf" is written).
BurnStep discBurnStep(DiscBurner& burner, DiscChoice choice, std::u16string programFolder);

}  // namespace zq
