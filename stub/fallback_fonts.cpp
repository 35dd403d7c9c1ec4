#include "stub/fallback_fonts.h"

#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

extern const unsigned char zq_font_regular[];
extern const unsigned long zq_font_regular_size;
extern const unsigned char zq_font_bold[];
extern const unsigned long zq_font_bold_size;

namespace zq {
namespace {

// True when the fontconfig set-up the program would use names a font file
// for "sans" that can be read.
bool sansFontAvailable() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return false;
  bool found = false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
  if (pattern != nullptr) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      found = access(reinterpret_cast<const char*>(file), R_OK) == 0;
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

bool writeBytes(const std::string& path, const unsigned char* bytes, unsigned long size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace

FallbackFonts::FallbackFonts() {
  if (sansFontAvailable()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                       "/zq-fonts-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return;
  folder_ = folder;
  const std::string config = folder_ + "/fonts.conf";
  std::ofstream conf(config);
  conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
       << "<fontconfig>\n  <dir>" << folder_ << "</dir>\n  <cachedir>" << folder_
       << "/cache</cachedir>\n"
       << "  <alias><family>sans</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
       << "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer>"
          "</alias>\n"
       << "  <alias><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
       << "  <alias><family>mono</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
       << "  <alias><family>monospace</family><prefer><family>DejaVu Sans</family></prefer>"
          "</alias>\n"
       << "</fontconfig>\n";
  conf.close();
  if (!conf || !writeBytes(folder_ + "/DejaVuSans-Latin.ttf", zq_font_regular,
                           zq_font_regular_size) ||
      !writeBytes(folder_ + "/DejaVuSans-Bold-Latin.ttf", zq_font_bold, zq_font_bold_size)) {
    std::fputs("stub: no fonts, and the built-in ones cannot be written\n", stderr);
    return;
  }
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
}

FallbackFonts::~FallbackFonts() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace zq
