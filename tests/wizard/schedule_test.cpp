// The schedule controls' rules: the "when" list, the chosen time, the first
// run time.
#include "wizard/schedule.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace zq {
namespace {

TEST(WhenEntries, WeekdaysAndMonthDaysWithEnglishOrdinals) {
  const std::vector<std::u16string> week = whenEntries(1);
  ASSERT_EQ(week.size(), 7u);
  EXPECT_EQ(week.front(), u"Sunday");
  EXPECT_EQ(week[3], u"Wednesday");
  EXPECT_EQ(week.back(), u"Saturday");

  const std::vector<std::u16string> month = whenEntries(2);
  ASSERT_EQ(month.size(), 28u);
  const std::pair<size_t, std::u16string_view> days[] = {
      {0, u"the 1st"},   {1, u"the 2nd"},   {2, u"the 3rd"},   {3, u"the 4th"},
      {10, u"the 11th"}, {11, u"the 12th"}, {12, u"the 13th"}, {19, u"the 20th"},
      {20, u"the 21st"}, {21, u"the 22nd"}, {22, u"the 23rd"}, {27, u"the 28th"}};
  for (const auto& [index, text] : days) EXPECT_EQ(month[index], text) << index;

  EXPECT_TRUE(whenEntries(0).empty());
  EXPECT_TRUE(whenEntries(-1).empty());
  EXPECT_TRUE(whenEntries(3).empty());
}

TEST(FillWhenList, SelectsDefaultsAndRefillsTheDay) {
  struct Case {
    int64_t schedule, when, hour, minute, ampm;
    bool filled;
    int64_t wantSchedule, wantWhen, wantHour, wantMinute, wantAmpm;
    size_t entries;
  };
  const Case cases[] = {
      // No kind: nothing changes.
      {-1, 4, -1, -1, -1, false, -1, 4, -1, -1, -1, 0},
      // Daily: no day; missing time parts become "12" "00" "AM".
      {0, 5, -1, -1, -1, true, 0, -1, 0, 0, 0, 0},
      // Weekly and monthly: the first day; a chosen time stays.
      {1, 5, 7, 6, 1, true, 1, 0, 7, 6, 1, 7},
      {2, 20, 11, 11, 1, true, 2, 0, 11, 11, 1, 28},
      // Stored indexes past a list's end are taken as its first entry.
      {2, 40, 12, 12, 2, true, 2, 0, 0, 0, 0, 28},
      {7, 3, 3, -1, 0, true, 0, -1, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Settings s;
    s.schedule = c.schedule;
    s.when = c.when;
    s.hour = c.hour;
    s.minute = c.minute;
    s.ampm = c.ampm;
    std::vector<std::u16string> entries{u"left over"};
    EXPECT_EQ(fillWhenList(s, &entries), c.filled) << c.schedule;
    EXPECT_EQ(s.schedule, c.wantSchedule);
    EXPECT_EQ(s.when, c.wantWhen) << c.schedule;
    EXPECT_EQ(s.hour, c.wantHour) << c.schedule;
    EXPECT_EQ(s.minute, c.wantMinute) << c.schedule;
    EXPECT_EQ(s.ampm, c.wantAmpm) << c.schedule;
    EXPECT_EQ(entries.size(), c.filled ? c.entries : 1u) << c.schedule;
  }
}

TEST(ScheduleChoice, HourMinuteAndDayFromTheListIndexes) {
  struct Case {
    int64_t schedule, when, hour, minute, ampm;
    ScheduleChoice want;
  };
  const Case cases[] = {
      {0, -1, 0, 0, 0, {ScheduleKind::Daily, 0, 0, 0}},        // 12 AM: midnight
      {0, -1, 0, 0, 1, {ScheduleKind::Daily, 0, 12, 0}},       // 12 PM: noon
      {1, 3, 7, 6, 1, {ScheduleKind::Weekly, 3, 19, 30}},      // Wednesday 7:30 PM
      {2, 27, 11, 11, 0, {ScheduleKind::Monthly, 27, 11, 55}}, // the 28th, 11:55 AM
      // An edited registry: every index out of range is the first entry.
      {-1, 9, -1, 12, 2, {ScheduleKind::Daily, 0, 0, 0}},
      {1, 7, 12, -1, -1, {ScheduleKind::Weekly, 0, 0, 0}},
      {2, 28, 3, 2, 1, {ScheduleKind::Monthly, 0, 15, 10}},
  };
  for (const Case& c : cases) {
    Settings s;
    s.schedule = c.schedule;
    s.when = c.when;
    s.hour = c.hour;
    s.minute = c.minute;
    s.ampm = c.ampm;
    EXPECT_EQ(scheduleChoice(s), c.want) << c.schedule << " " << c.when << " " << c.hour;
  }
}

std::string text(const LocalDateTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

TEST(NextRunTime, FirstMomentWithTheHourAndMinute) {
  struct Case {
    LocalDateTime now;
    int hour, minute;
    const char* want;
  };
  const Case cases[] = {
      // Monday 10:00, 7:30 PM: today.
      {{2024, 1, 15, 10, 0, 0}, 19, 30, "2024-01-15 19:30:00"},
      // 23:59:40, midnight: the next day.
      {{2024, 1, 15, 23, 59, 40}, 0, 0, "2024-01-16 00:00:00"},
      // The current minute counts, seconds dropped.
      {{2024, 1, 15, 10, 30, 59}, 10, 30, "2024-01-15 10:30:00"},
      // A minute earlier in the hour: the next day.
      {{2024, 1, 15, 10, 31, 0}, 10, 30, "2024-01-16 10:30:00"},
      // Noon from just after noon.
      {{2024, 1, 15, 12, 5, 0}, 12, 0, "2024-01-16 12:00:00"},
      // Over the end of a month, a leap day and a year.
      {{2024, 2, 28, 22, 0, 0}, 1, 0, "2024-02-29 01:00:00"},
      {{2023, 2, 28, 22, 0, 0}, 1, 0, "2023-03-01 01:00:00"},
      {{2024, 12, 31, 23, 45, 0}, 23, 40, "2025-01-01 23:40:00"},
      // Values no list offers are taken as 0 instead of searched for ever.
      {{2024, 1, 15, 10, 0, 0}, -12, 75, "2024-01-16 00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(nextRunTime(c.hour, c.minute, c.now)), c.want) << text(c.now);
  }
}

}  // namespace
}  // namespace zq
