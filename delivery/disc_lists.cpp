#include "delivery/disc_lists.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace zq {

std::u16string driveDisplayName(std::string_view fullName) {
  const size_t comma = fullName.find(',');
  return utf8ToWide(comma == std::string_view::npos ? fullName : fullName.substr(comma + 1));
}

std::vector<std::u16string> speedEntries(int64_t maxWriteSpeed, bool cdFamily) {
  const double unit = cdFamily ? kCdSpeedUnit : kDvdSpeedUnit;
  const double x = std::round(static_cast<double>(maxWriteSpeed) / unit);
  size_t last = 0;
  while (last < kSpeedTable.size() - 1 && x >= kSpeedTable[last + 1]) ++last;
  std::vector<std::u16string> out;
  for (size_t i = 0; i <= last; ++i)
    out.push_back(utf8ToWide(std::to_string(kSpeedTable[i])) + u"X");
  return out;
}

BurnerLists fillBurnerLists(DiscBurner& burner) {
  BurnerLists lists;
  if (!burner.initialized()) return lists;
  lists.devices = burner.devices();
  for (const std::string& d : lists.devices) lists.drives.push_back(driveDisplayName(d));
  if (lists.devices.empty()) return lists;
  lists.drive = 0;
  // A drive that cannot be asked counts as one without a medium.
  burner.selectDevice(lists.devices[0]);
  lists.speeds = speedEntries(burner.disc().maxWriteSpeed, burner.disc().cdFamily());
  lists.speed = static_cast<int>(lists.speeds.size()) - 1;
  return lists;
}

int selectSpeed(int64_t factor, size_t speedCount) {
  if (speedCount == 0) return -1;
  const auto it = std::find(kSpeedTable.begin(), kSpeedTable.end(), factor);
  const size_t i = static_cast<size_t>(it - kSpeedTable.begin());
  return it == kSpeedTable.end() || i >= speedCount ? 0 : static_cast<int>(i);
}

int selectDrive(const std::vector<std::string>& devices, std::string_view remembered) {
  if (devices.empty()) return -1;
  const auto it = std::find(devices.begin(), devices.end(), remembered);
  return it == devices.end() ? 0 : static_cast<int>(it - devices.begin());
}

int speedFactorAt(int position) {
  if (position < 0 || position >= static_cast<int>(kSpeedTable.size())) return kSpeedTable[0];
  return kSpeedTable[static_cast<size_t>(position)];
}

DiscPreparation discPreparation(bool erasable, bool eraseChecked) {
  if (!erasable) return DiscPreparation::NewSession;
  return eraseChecked ? DiscPreparation::Erase : DiscPreparation::ImportLastSession;
}

int64_t eraseSpeed(int factor, bool cdFamily) {
  return static_cast<int64_t>(factor) * (cdFamily ? 177 : 1385);
}

int64_t writeSpeed(int factor, bool cdFamily) {
  return cdFamily ? static_cast<int64_t>(factor * kCdSpeedUnit)
                  : static_cast<int64_t>(factor) * 1385;
}

std::string autorunText(std::string_view archiveFileName) {
  return "[autorun]\r\nopen=" + std::string(archiveFileName) + "\r\nicon=myicon.ico\r\n";
}

}  // namespace zq
