// File-type icons from the desktop's icon theme, found the freedesktop way:
// the shared MIME database's globs give a name's type ("report.doc" ->
// "application/msword"), the database's icon lists give the icon names for
// the type (its own, then its generic icon, then "<media>-x-generic"), and
// the icon theme folders hold a picture per name and size.
//
// Only PNG pictures are looked for (the toolkit reads PNG). Where the
// desktop has no database or theme, nothing is found and the caller falls
// back to icons of our own.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class MimeIconLookup {
 public:
  // `dataDirs`: the XDG data folders ("/usr/share", ...), searched in order;
  // `themes`: icon themes in order of preference.
  MimeIconLookup(std::vector<std::string> dataDirs, std::vector<std::string> themes);
  // The desktop's folders ($XDG_DATA_HOME, $XDG_DATA_DIRS or their defaults)
  // and themes (Adwaita, then hicolor).
  static MimeIconLookup forDesktop();

  // The MIME type of a file name by its globs ("" when none matches).
  std::string mimeTypeOf(std::string_view fileName) const;
  // Icon names for a type, most specific first.
  std::vector<std::string> iconNamesOf(const std::string& mimeType) const;
  // The host path of the picture for an icon name nearest to `size` pixels
  // (the exact size first, then larger ones, then smaller); "" when none.
  std::string iconFile(const std::string& iconName, int size) const;
  // All three steps for a file name: the first icon name that has a picture.
  std::string iconFileForName(std::string_view fileName, int size) const;

 private:
  void readGlobs(const std::string& file);
  void readIconList(const std::string& file, std::map<std::string, std::string>& into);

  struct Glob {
    int weight = 0;
    std::string mime;
  };
  std::vector<std::string> dataDirs_;
  std::vector<std::string> themes_;
  std::map<std::string, Glob> extensions_;  // ".doc" (lower case) -> type
  std::map<std::string, std::string> icons_;
  std::map<std::string, std::string> genericIcons_;
};

}  // namespace zq
