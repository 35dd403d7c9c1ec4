#include "wizard/schedule_lists.h"

#include "core/text.h"

namespace zq {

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

}  // namespace zq
