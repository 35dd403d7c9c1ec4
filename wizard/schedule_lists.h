// The entries of the options page's schedule lists: the kind, the day list
// that follows the kind, and the time of day.
#pragma once

#include <cstdint>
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

// The day list for a kind: the weekdays from "Sunday" (weekly), "the 1st" to
// "the 28th" (monthly); empty for daily and for no kind (-1).
std::vector<std::u16string> whenEntries(int64_t kind);

}  // namespace zq
