#include "archive/shadow_copy_steps.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/machine.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr int kSlice = 50;  // the view is pumped this often while waiting

void show(ProgressView& view, std::u16string_view text, int bar) {
  view.setProgressText(std::u16string(text));
  view.setProgressBar(bar);
  view.pump();
}

char16_t driveLetterOf(std::u16string_view path) {
  if (path.size() < 2 || path[1] != u':') return 0;
  return upperChar(path[0]);
}

}  // namespace

std::unique_ptr<TShadowCopy> takeShadowCopy(ProgressView& view, std::u16string_view archivePath,
                                            const std::function<void(int)>& sleep) {
  auto wait = [&](int milliseconds) {
    for (int left = milliseconds; left > 0; left -= kSlice) {
      view.pump();
      const int now = std::min(left, kSlice);
      if (sleep) {
        sleep(now);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(now));
      }
    }
  };
  Machine& machine = currentMachine();
  if (!machine.isServiceRunning(u"VSS")) {
    show(view, u"Starting Volume Shadow Copy service on this system...", 10);
    // Ten seconds for the service to come up, no longer than it takes, and
    // none for a service that could not be started.
    if (machine.startService(u"VSS")) {
      for (int waited = 0; waited < 10000 && !machine.isServiceRunning(u"VSS"); waited += 500) {
        wait(500);
      }
    }
  }

  // A step that fails is told for a second; the run reads live files.
  auto giveUp = [&](std::u16string_view text) {
    show(view, text, 0);
    wait(1000);
    return std::unique_ptr<TShadowCopy>();
  };
  auto shadow = std::make_unique<TShadowCopy>(sleep);
  show(view, u"Initializing Shadow Copy...", 20);
  if (!shadow->initializeSnapshot()) return giveUp(u"Could not initialize Shadow Copy.");

  show(view, u"Gathering drive information for Shadow Copy...", 50);
  const uint32_t present = machine.logicalDriveMask();
  const char16_t windowsDrive = driveLetterOf(machine.specialFolder(SpecialFolder::Windows));
  const char16_t archiveDrive = driveLetterOf(archivePath);
  for (char16_t letter = u'C'; letter <= u'Z'; ++letter) {
    if (!(present & (1u << (letter - u'A')))) continue;
    if (letter == windowsDrive || letter != archiveDrive) {
      shadow->addVolume(std::u16string(1, letter) + u":\\");
    }
  }

  show(view, u"Performing Shadow Copy... (this may take a few minutes)", 80);
  if (!shadow->createSnapshots()) return giveUp(u"Shadow Copy failed.");
  show(view, u"Shadow Copy generated successfully...", 100);
  wait(300);
  return shadow;
}

}  // namespace zq
