#include "wizard/schedule_lists.h"

#include "core/text.h"

namespace zq {
namespace {

std::u16string ordinal(int day) {
  const int lastTwo = day % 100;
  const char16_t* suffix = u"th";
  if (lastTwo < 11 || lastTwo > 13) {
    if (day % 10 == 1) suffix = u"st";
    if (day % 10 == 2) suffix = u"nd";
    if (day % 10 == 3) suffix = u"rd";
  }
  return u"the " + utf8ToWide(std::to_string(day)) + suffix;
}

}  // namespace

std::vector<std::u16string> scheduleKindEntries() { return {u"Daily", u"Weekly", u"Monthly"}; }

std::vector<std::u16string> hourEntries() {
  std::vector<std::u16string> out{u"12"};
  for (int h = 1; h <= 11; ++h) out.push_back(utf8ToWide(std::to_string(h)));
  return out;
}

std::vector<std::u16string> minuteEntries() {
  std::vector<std::u16string> out;
  for (int m = 0; m < 60; m += 5) {
    out.push_back(utf8ToWide((m < 10 ? "0" : "") + std::to_string(m)));
  }
  return out;
}

std::vector<std::u16string> ampmEntries() { return {u"AM", u"PM"}; }

std::vector<std::u16string> whenEntries(int64_t kind) {
  if (kind == 1) {
    return {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  }
  std::vector<std::u16string> out;
  if (kind == 2) {
    for (int day = 1; day <= 28; ++day) out.push_back(ordinal(day));
  }
  return out;
}

}  // namespace zq
