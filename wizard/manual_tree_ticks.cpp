#include "wizard/manual_tree_ticks.h"

#include <unordered_set>

#include "core/paths.h"

namespace zq {
namespace {

// True when `item` is `folder` or lies below it (both lower case, no trailing "\").
bool within(std::u16string_view item, std::u16string_view folder) {
  if (item.size() < folder.size() || item.substr(0, folder.size()) != folder) return false;
  return item.size() == folder.size() || item[folder.size()] == u'\\' ||
         (!folder.empty() && folder.back() == u'\\');
}

}  // namespace

Tick tickOfPath(const ManualSelection& selection, std::u16string_view path) {
  const std::u16string own = comparablePath(removeBackslash(path));
  Tick tick = Tick::Off;
  for (const std::u16string& item : selection.items()) {
    const std::u16string lower = comparablePath(item);
    if (within(own, lower)) return Tick::On;
    if (within(lower, own)) tick = Tick::Mixed;
  }
  return tick;
}

std::vector<std::u16string> itemsBelowNoneOf(const ManualSelection& before,
                                             std::u16string_view path,
                                             const std::vector<std::u16string>& childPaths) {
  std::vector<std::u16string> out;
  const std::u16string own = comparablePath(removeBackslash(path));
  std::unordered_set<std::u16string> children;
  for (const std::u16string& c : childPaths) children.insert(comparablePath(removeBackslash(c)));
  for (const std::u16string& item : before.items()) {
    const std::u16string lower = comparablePath(item);
    if (lower == own || !within(lower, own)) continue;
    // The child of `path` the item lies in (or is).
    size_t start = own.size();
    if (start < lower.size() && lower[start] == u'\\') ++start;
    const size_t end = lower.find(u'\\', start);
    const std::u16string child =
        lower.substr(0, end == std::u16string::npos ? lower.size() : end);
    if (!children.contains(child)) out.push_back(item);
  }
  return out;
}

}  // namespace zq
