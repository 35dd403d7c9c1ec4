#include "ui/mime_icons.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zq {
namespace {

bool isFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> splitColons(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ':');) {
    if (!part.empty()) out.push_back(part);
  }
  return out;
}

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};

}  // namespace

MimeIconLookup::MimeIconLookup(std::vector<std::string> dataDirs, std::vector<std::string> themes)
    : dataDirs_(std::move(dataDirs)), themes_(std::move(themes)) {
  // Earlier folders win: read the later ones first and let earlier entries replace them.
  for (auto dir = dataDirs_.rbegin(); dir != dataDirs_.rend(); ++dir) {
    readGlobs(*dir + "/mime/globs2");
    readIconList(*dir + "/mime/icons", icons_);
    readIconList(*dir + "/mime/generic-icons", genericIcons_);
  }
}

MimeIconLookup MimeIconLookup::forDesktop() {
  std::vector<std::string> dirs;
  const char* home = std::getenv("XDG_DATA_HOME");
  const char* user = std::getenv("HOME");
  if (home && *home) {
    dirs.push_back(home);
  } else if (user && *user) {
    dirs.push_back(std::string(user) + "/.local/share");
  }
  const char* system = std::getenv("XDG_DATA_DIRS");
  const std::vector<std::string> listed =
      splitColons(system && *system ? system : "/usr/local/share:/usr/share");
  dirs.insert(dirs.end(), listed.begin(), listed.end());
  return MimeIconLookup(std::move(dirs), {"Adwaita", "hicolor"});
}

void MimeIconLookup::readGlobs(const std::string& file) {
  // Lines "weight:type:pattern[:flags]"; only "*.ext" patterns are used,
  // which is what an extension look-up needs.
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find(':');
    const size_t b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    size_t end = line.find(':', b + 1);
    if (end == std::string::npos) end = line.size();
    const std::string pattern = line.substr(b + 1, end - b - 1);
    if (pattern.size() < 3 || pattern[0] != '*' || pattern[1] != '.' ||
        pattern.find_first_of("*?[", 1) != std::string::npos) {
      continue;
    }
    const int weight = std::atoi(line.substr(0, a).c_str());
    const std::string ext = lowerAscii(pattern.substr(1));
    auto it = extensions_.find(ext);
    if (it == extensions_.end() || weight >= it->second.weight) {
      extensions_[ext] = Glob{weight, line.substr(a + 1, b - a - 1)};
    }
  }
}

void MimeIconLookup::readIconList(const std::string& file,
                                  std::map<std::string, std::string>& into) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line[0] == '#') continue;
    into[line.substr(0, colon)] = line.substr(colon + 1);
  }
}

std::string MimeIconLookup::mimeTypeOf(std::string_view fileName) const {
  // The longest matching extension wins ("x.tar.gz" before "x.gz").
  const std::string name = lowerAscii(fileName);
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
    const auto it = extensions_.find(name.substr(dot));
    if (it != extensions_.end()) return it->second.mime;
  }
  return {};
}

std::vector<std::string> MimeIconLookup::iconNamesOf(const std::string& mimeType) const {
  std::vector<std::string> names;
  auto add = [&](const std::string& n) {
    if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  if (const auto it = icons_.find(mimeType); it != icons_.end()) add(it->second);
  std::string own = mimeType;
  std::replace(own.begin(), own.end(), '/', '-');
  add(own);
  if (const auto it = genericIcons_.find(mimeType); it != genericIcons_.end()) add(it->second);
  const size_t slash = mimeType.find('/');
  if (slash != std::string::npos) add(mimeType.substr(0, slash) + "-x-generic");
  return names;
}

std::string MimeIconLookup::iconFile(const std::string& iconName, int size) const {
  if (iconName.empty() || iconName.find('/') != std::string::npos) return {};
  std::vector<int> order;
  for (int s : kSizes) if (s >= size) order.push_back(s);
  for (auto it = std::rbegin(kSizes); it != std::rend(kSizes); ++it) {
    if (*it < size) order.push_back(*it);
  }
  for (const std::string& theme : themes_) {
    for (int s : order) {
      const std::string sized = std::to_string(s) + "x" + std::to_string(s);
      for (const char* context : {"mimetypes", "places", "devices", "apps"}) {
        for (const std::string& dir : dataDirs_) {
          const std::string path =
              dir + "/icons/" + theme + "/" + sized + "/" + context + "/" + iconName + ".png";
          if (isFile(path)) return path;
        }
      }
    }
  }
  return {};
}

std::string MimeIconLookup::iconFileForName(std::string_view fileName, int size) const {
  const std::string mime = mimeTypeOf(fileName);
  if (mime.empty()) return {};
  for (const std::string& name : iconNamesOf(mime)) {
    std::string path = iconFile(name, size);
    if (!path.empty()) return path;
  }
  return {};
}

}  // namespace zq
