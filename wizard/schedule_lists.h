// The fixed entries of the options page's schedule lists: the kind and the
// time of day (the day list follows the kind: whenEntries in schedule.h).
#pragma once

#include <string>
#include <vector>

namespace zq {

// "Daily", "Weekly", "Monthly" (item indexes 0, 1, 2).
std::vector<std::u16string> scheduleKindEntries();
// "12", "1", ..., "11".
std::vector<std::u16string> hourEntries();
// "00", "05", ..., "55".
std::vector<std::u16string> minuteEntries();
// "AM", "PM".
std::vector<std::u16string> ampmEntries();

}  // namespace zq
