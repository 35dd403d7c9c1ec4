// The backup schedule as the options page offers it: a kind (daily, weekly,
// monthly), a day for the weekly and monthly kinds, and a time of day picked
// from three lists (hour "12", "1" ... "11", minute "00" ... "55", "AM"/"PM").
// Everything here works on the settings mirror of those controls, so the
// window and the tests share one behaviour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/run_log.h"
#include "wizard/settings.h"

namespace zq {

enum class ScheduleKind { Daily = 0, Weekly = 1, Monthly = 2 };

// The entries of the `when` list for a kind (`schedule` item index): the
// seven weekdays from "Sunday", the 28 month days "the 1st" ... "the 28th";
// none for "Daily" or an unknown kind.
std::vector<std::u16string> whenEntries(int64_t kind);

// What the wizard does when a schedule kind is chosen. Without a kind it
// changes nothing and returns false. Otherwise the hour, minute and AM/PM
// lists get their first entry where they have none ("12", "00", "AM"; an
// index out of a list's range counts as none, and so does a kind), and
// `when` is refilled: its first entry selected for weekly and monthly, no
// selection for daily. `entries` (when given) receives the list's entries.
bool fillWhenList(Settings& settings, std::vector<std::u16string>* entries = nullptr);

// The schedule the settings describe, every stored index that is out of its
// list's range (an edited registry) taken as the list's first entry.
struct ScheduleChoice {
  ScheduleKind kind = ScheduleKind::Daily;
  int day = 0;     // weekly: 0 = Sunday ... 6 = Saturday; monthly: 0 = the 1st ... 27
  int hour = 0;    // 0..23: `hour` index + 12 x `ampm` index ("12" "AM" is midnight)
  int minute = 0;  // 0..55: 5 x `minute` index
  bool operator==(const ScheduleChoice&) const = default;
};
ScheduleChoice scheduleChoice(const Settings& settings);

// The first moment from `now` on (within 24 hours) whose clock shows `hour`
// and `minute`, seconds dropped: the minute is found first, then the hour,
// by stepping the clock forward. A moment in the current minute counts as
// now. Works on the wall clock's date and time; values out of range are
// taken as 0.
LocalDateTime nextRunTime(int hour, int minute, const LocalDateTime& now);

// When the scheduled backup first starts after `now` (seconds since the
// epoch, the host's local time zone): the first day of the kind (every day,
// the chosen weekday, the chosen day of the month) on which the chosen time
// exists and lies after `now`. On a day when the clock jumps over that time
// the backup does not start; when the clock shows it twice, it starts the
// first time. This is how the system's timer reads the schedule.
int64_t firstRunTime(const ScheduleChoice& choice, int64_t now);

// The moment a local date and time shows (the host's time zone; the other
// way is localTimeOf, archive/run_log.h): the earliest one that shows it,
// none when the clock jumps over it.
std::optional<int64_t> momentOf(const LocalDateTime& when);

}  // namespace zq
