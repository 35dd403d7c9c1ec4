#include "selection/locations.h"

#include "core/known_folders.h"
#include "core/machine.h"
#include "core/paths.h"
#include "core/strings.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr size_t kNoMatch = std::u16string_view::npos;

// The length of the location's text at the front of the path when the
// location holds the path (or is the path itself), else kNoMatch. The
// boundary check matters: a file of C:\Users\alice must not be sent to the
// folder of C:\Users\al on the target computer.
size_t locationPrefixLength(std::u16string_view path, std::u16string_view location) {
  if (!isInsideFolder(path, location)) return kNoMatch;
  return removeBackslash(location).size();
}

}  // namespace

LocationFolders LocationFolders::ofCurrentMachine() {
  LocationFolders result;
  // Systems before NT 5 have no user profile folder.
  const bool hasProfile = currentMachine().version().major >= 5;
  for (size_t i = 0; i < kSpecialLocationTags.size(); ++i) {
    if (kSpecialLocationTags[i].specialFolder != profileFolder || hasProfile) {
      result.folders[i] = kSpecialLocationTags[i].specialFolder();
    }
  }
  return result;
}

bool relativeToLocation(std::u16string_view path, std::u16string_view location,
                        std::u16string& relative) {
  relative.clear();
  const size_t n = locationPrefixLength(path, location);
  if (n == kNoMatch) return false;
  const std::u16string folder = removeBackslash(folderOfPath(path));
  if (folder.size() > n) relative = folder.substr(n);
  return true;
}

std::u16string normalLocationPath(std::u16string_view path) {
  return removeBackslash(replaceAll(replaceAll(path, u":", u""), u"\\\\", u""));
}

Location locationOfFile(std::u16string_view path, const LocationFolders& folders) {
  Location result;
  for (size_t i = 0; i < folders.folders.size(); ++i) {
    if (relativeToLocation(path, folders.folders[i], result.relativeFolder)) {
      result.tag = kSpecialLocationTags[i].tag;
      return result;
    }
  }
  result.tag = kNormalLocationTag;
  result.relativeFolder = normalLocationPath(removeBackslash(folderOfPath(path)));
  return result;
}

Location locationOfItem(std::u16string_view path, const LocationFolders& folders) {
  const std::u16string item = removeBackslash(path);
  Location result;
  for (size_t i = 0; i < folders.folders.size(); ++i) {
    const size_t n = locationPrefixLength(item, folders.folders[i]);
    if (n == kNoMatch) continue;
    result.tag = kSpecialLocationTags[i].tag;
    result.relativeFolder = item.substr(n);
    return result;
  }
  result.tag = kNormalLocationTag;
  result.relativeFolder = normalLocationPath(item);
  return result;
}

}  // namespace zq
