// What the destination page shows for the disc destination, without any
// widget: the writer list, the write speeds, the remembered choices found
// again, and what happens to a medium that holds earlier recordings. The
// window and the unattended run both use these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/burner.h"

namespace zq {

// What the page says without writers, and what the ready page says when
// none is chosen.
inline constexpr std::u16string_view kNoBurnersText =
    u"There are no CD/DVD burners available on this computer.";
inline constexpr std::u16string_view kNoBurnerChosenText = u"You haven't chosen a CD/DVD burner!";

// The write speeds offered, as multiples of the medium's single speed.
inline constexpr std::array<int, 17> kSpeedTable = {1,  2,  4,  8,  12, 16,  24,  32, 40,
                                                    48, 52, 64, 72, 80, 100, 150, 200};

// One "X" in kB/s: the CD family's single speed, or that of DVD and later.
inline constexpr double kCdSpeedUnit = 176.4;
inline constexpr double kDvdSpeedUnit = 1385;

// The text of a writer as the list shows it: what follows the first comma
// of its full name (the whole name when it has none).
std::u16string driveDisplayName(std::string_view fullName);

// The writer list and the speed list of the page.
struct BurnerLists {
  std::vector<std::string> devices;    // full names, as the burner lists them
  std::vector<std::u16string> drives;  // shown texts, one per device
  int drive = -1;                      // selected position, -1 none
  std::vector<std::u16string> speeds;  // "1X", "2X", ...
  int speed = -1;
};

// The speed entries for a writer whose best write speed is `maxWriteSpeed`
// kB/s: every table value up to the writer's multiple (rounded), at least
// "1X".
std::vector<std::u16string> speedEntries(int64_t maxWriteSpeed, bool cdFamily);

// Fills both lists as the page is created: the burner's devices (first one
// selected), and the speeds of the first writer with the medium now in it.
// Both stay empty when the burner has no device access. The burner is left
// with the first writer selected.
BurnerLists fillBurnerLists(DiscBurner& burner);

// The remembered speed factor found in the list: its entry, or the first
// entry when it is not offered. -1 for an empty list.
int selectSpeed(int64_t factor, size_t speedCount);

// The remembered writer found in the list by its full name; the first entry
// when it is not there; -1 for an empty list.
int selectDrive(const std::vector<std::string>& devices, std::string_view remembered);

// The speed factor of a list position (the first when out of range).
int speedFactorAt(int position);

// What is done to the medium before writing.
enum class DiscPreparation {
  Erase,              // a rewritable medium with "erase" ticked: blanked first
  ImportLastSession,  // a rewritable medium kept: the new session keeps its files
  NewSession,         // a write-once medium: written without looking back
};
DiscPreparation discPreparation(bool erasable, bool eraseChecked);

// kB/s given to the writer for erasing and for writing at a speed factor.
int64_t eraseSpeed(int factor, bool cdFamily);
int64_t writeSpeed(int factor, bool cdFamily);

// The "autorun.inf" that starts the archive when the disc is inserted.
std::string autorunText(std::string_view archiveFileName);

}  // namespace zq
