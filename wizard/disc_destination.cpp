#include "wizard/disc_destination.h"

#include "core/machine.h"
#include "core/text.h"
#include "delivery/disc_burn.h"

namespace zq {

DiscDestination openDiscDestination(Settings& settings, const std::string& program,
                                    EventLoop& loop) {
  DiscDestination out;
  out.burner = std::make_unique<DiscBurner>(loop, program);
  const std::string remembered = wideToUtf8(settings.burnDevice);
  if (out.burner->initialize()) out.burner->addPseudoDrive(remembered);
  out.lists = fillBurnerLists(*out.burner);
  if (out.burner->initialized()) {
    out.lists.speed = selectSpeed(settings.burnSpeed, out.lists.speeds.size());
    out.lists.drive = selectDrive(out.lists.devices, remembered);
  }
  const BurnerLists& lists = out.lists;
  if (lists.drive >= 0)
    settings.burnDevice = utf8ToWide(lists.devices[static_cast<size_t>(lists.drive)]);
  if (lists.speed >= 0) settings.burnSpeed = speedFactorAt(lists.speed);
  return out;
}

DiscChoice discChoice(const DiscDestination& destination, const Settings& settings) {
  DiscChoice choice;
  const BurnerLists& lists = destination.lists;
  if (lists.drive >= 0) choice.device = lists.devices[static_cast<size_t>(lists.drive)];
  choice.speedFactor = speedFactorAt(lists.speed);
  choice.eraseDisc = settings.eraseDisc;
  choice.eject = settings.eject;
  return choice;
}

BurnStep discBurnStep(DiscBurner& burner, DiscChoice choice, std::u16string programFolder) {
  return [&burner, choice, programFolder](const DiscFiles& files, ProgressView& view) {
    Machine& machine = currentMachine();
    DiscBurnRequest request;
    request.device = choice.device;
    request.speedFactor = choice.speedFactor;
    request.eraseDisc = choice.eraseDisc;
    request.eject = choice.eject;
    request.programFolder = programFolder;
    request.archiveHostPath = machine.hostPath(files.archivePath);
    request.archiveName = files.archiveName;
    if (!files.companionPath.empty()) {
      request.companionHostPath = machine.hostPath(files.companionPath);
      request.companionName = files.companionName;
    }
    return burnArchive(burner, request, view);
  };
}

}  // namespace zq
