#include "wizard/schedule.h"

#include <ctime>

#include "core/text.h"

namespace zq {
namespace {

constexpr int kKinds = 3;
constexpr int kWeekdays = 7;
constexpr int kMonthDays = 28;  // every month has them
constexpr int kHourEntries = 12;
constexpr int kMinuteEntries = 12;

// A stored item index, or the first entry when it is not one of the list's.
int entryOrFirst(int64_t index, int count) {
  return index >= 0 && index < count ? static_cast<int>(index) : 0;
}

std::u16string ordinal(int n) {
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return utf8ToWide("the " + std::to_string(n) + suffix);
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (H. Hinnant's civil-date algorithms).
int64_t daysFromCivil(int year, int month, int day) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, LocalDateTime& out) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t month = mp + (mp < 10 ? 3 : -9);
  out.year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  out.month = static_cast<int>(month);
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
}

// 0 = Sunday.
int weekday(int64_t days) { return static_cast<int>(((days % 7) + 11) % 7); }

bool sameClock(const std::tm& a, const LocalDateTime& b) {
  return a.tm_year + 1900 == b.year && a.tm_mon + 1 == b.month && a.tm_mday == b.day &&
         a.tm_hour == b.hour && a.tm_min == b.minute && a.tm_sec == b.second;
}

}  // namespace

std::vector<std::u16string> whenEntries(int64_t kind) {
  std::vector<std::u16string> out;
  if (kind == static_cast<int64_t>(ScheduleKind::Weekly)) {
    out = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
           u"Thursday", u"Friday", u"Saturday"};
  } else if (kind == static_cast<int64_t>(ScheduleKind::Monthly)) {
    for (int day = 1; day <= kMonthDays; ++day) out.push_back(ordinal(day));
  }
  return out;
}

bool fillWhenList(Settings& settings, std::vector<std::u16string>* entries) {
  if (settings.schedule < 0) return false;
  settings.schedule = entryOrFirst(settings.schedule, kKinds);
  settings.hour = entryOrFirst(settings.hour, kHourEntries);
  settings.minute = entryOrFirst(settings.minute, kMinuteEntries);
  settings.ampm = entryOrFirst(settings.ampm, 2);
  std::vector<std::u16string> list = whenEntries(settings.schedule);
  settings.when = list.empty() ? -1 : 0;
  if (entries) *entries = std::move(list);
  return true;
}

ScheduleChoice scheduleChoice(const Settings& settings) {
  ScheduleChoice out;
  out.kind = static_cast<ScheduleKind>(entryOrFirst(settings.schedule, kKinds));
  if (out.kind == ScheduleKind::Weekly) out.day = entryOrFirst(settings.when, kWeekdays);
  if (out.kind == ScheduleKind::Monthly) out.day = entryOrFirst(settings.when, kMonthDays);
  out.hour = entryOrFirst(settings.hour, kHourEntries) + 12 * entryOrFirst(settings.ampm, 2);
  out.minute = 5 * entryOrFirst(settings.minute, kMinuteEntries);
  return out;
}

LocalDateTime nextRunTime(int hour, int minute, const LocalDateTime& now) {
  if (hour < 0 || hour > 23) hour = 0;
  if (minute < 0 || minute > 59) minute = 0;
  // Forward to the minute, then forward by whole hours to the hour: at most
  // 59 minutes and 23 hours ahead.
  int64_t ahead = (minute - now.minute + 60) % 60;
  const int hourThen = (now.hour + static_cast<int>((now.minute + ahead) / 60)) % 24;
  ahead += 60 * static_cast<int64_t>((hour - hourThen + 24) % 24);
  const int64_t total = now.hour * 60 + now.minute + ahead;
  LocalDateTime out;
  civilFromDays(daysFromCivil(now.year, now.month, now.day) + total / 1440, out);
  out.hour = static_cast<int>(total % 1440 / 60);
  out.minute = static_cast<int>(total % 60);
  out.second = 0;
  return out;
}

int64_t firstRunTime(const ScheduleChoice& choice, int64_t now) {
  const LocalDateTime today = localTimeOf(now);
  const int64_t first = daysFromCivil(today.year, today.month, today.day);
  // A monthly day comes within 31 days, a weekday within 7; a day the clock
  // skips the time on moves the start on by one more occurrence at most.
  for (int64_t days = first; days < first + 400; ++days) {
    LocalDateTime candidate;
    civilFromDays(days, candidate);
    if (choice.kind == ScheduleKind::Weekly && weekday(days) != choice.day) continue;
    if (choice.kind == ScheduleKind::Monthly && candidate.day != choice.day + 1) continue;
    candidate.hour = choice.hour;
    candidate.minute = choice.minute;
    const std::optional<int64_t> moment = momentOf(candidate);
    if (moment && *moment > now) return *moment;
  }
  return now;  // not reached with a choice in range
}

std::optional<int64_t> momentOf(const LocalDateTime& when) {
  // Ask once as standard time and once as summer time; each answer counts
  // only when the clock shows exactly `when` at that moment.
  std::optional<int64_t> best;
  for (const int dst : {0, 1}) {
    std::tm parts{};
    parts.tm_year = when.year - 1900;
    parts.tm_mon = when.month - 1;
    parts.tm_mday = when.day;
    parts.tm_hour = when.hour;
    parts.tm_min = when.minute;
    parts.tm_sec = when.second;
    parts.tm_isdst = dst;
    const std::time_t t = std::mktime(&parts);
    if (t == static_cast<std::time_t>(-1)) continue;
    std::tm back{};
    localtime_r(&t, &back);
    if (!sameClock(back, when)) continue;
    if (!best || t < *best) best = static_cast<int64_t>(t);
  }
  return best;
}

}  // namespace zq
