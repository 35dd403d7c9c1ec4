#include "delivery/burner_output.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zq {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The text after "Label :" when the line starts with the label (spaces
// before the colon do not count).
std::optional<std::string_view> valueOf(std::string_view line, std::string_view label) {
  if (line.substr(0, label.size()) != label) return std::nullopt;
  std::string_view rest = line.substr(label.size());
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos || !trim(rest.substr(0, colon)).empty()) return std::nullopt;
  return trim(rest.substr(colon + 1));
}

// The leading decimal number of a text, -1 when it has none.
int64_t leadingNumber(std::string_view s) {
  s = trim(s);
  int64_t n = 0;
  size_t i = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    n = n * 10 + (s[i] - '0');
  }
  return i == 0 ? -1 : n;
}

// The quoted texts of a line, in order.
std::vector<std::string> quoted(std::string_view s) {
  std::vector<std::string> out;
  for (size_t open = s.find('\''); open != std::string_view::npos; open = s.find('\'', open)) {
    const size_t close = s.find('\'', open + 1);
    if (close == std::string_view::npos) break;
    out.emplace_back(trim(s.substr(open + 1, close - open - 1)));
    open = close + 1;
  }
  return out;
}

bool containsNoCase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

}  // namespace

bool DiscInfo::cdFamily() const { return !present || type.rfind("CD", 0) == 0; }

bool DiscInfo::erasable() const {
  if (!present) return false;
  return type.find("RW") != std::string::npos || type.find("RAM") != std::string::npos ||
         type.find("BD-RE") != std::string::npos || type.find("overwriteable") != std::string::npos;
}

std::vector<DriveAddress> parseDriveList(const std::vector<std::string>& lines) {
  std::vector<DriveAddress> out;
  for (const std::string& line : lines) {
    // 0  -dev '/dev/sr0' rwrw-- :  'HL-DT-ST' 'DVDRAM GH24NSB0'
    const size_t dev = line.find("-dev '");
    if (dev == std::string::npos) continue;
    const std::vector<std::string> parts = quoted(std::string_view(line).substr(dev));
    if (parts.empty() || parts[0].empty()) continue;
    DriveAddress d;
    d.address = parts[0];
    if (parts.size() > 1) d.vendor = parts[1];
    if (parts.size() > 2) d.product = parts[2];
    out.push_back(d);
  }
  return out;
}

DiscInfo parseDiscInfo(const std::vector<std::string>& lines) {
  DiscInfo info;
  bool sawMedium = false;
  for (const std::string& line : lines) {
    if (auto v = valueOf(line, "Media current")) {
      sawMedium = true;
      info.type = std::string(*v);
      info.present = v->find("is not present") == std::string_view::npos && !v->empty();
    } else if (auto status = valueOf(line, "Media status")) {
      info.blank = status->find("is blank") != std::string_view::npos;
      info.appendable = status->find("is appendable") != std::string_view::npos;
    } else if (auto space = valueOf(line, "Media space")) {
      info.freeSectors = leadingNumber(*space);
    } else if (line.rfind("Write speed", 0) == 0) {
      // "Write speed  :  7056k , 40.0xC"; the low limit ("L", "l") is no offer.
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      const std::string_view mark = trim(std::string_view(line).substr(11, colon - 11));
      if (mark == "L" || mark == "l") continue;
      info.maxWriteSpeed =
          std::max(info.maxWriteSpeed, leadingNumber(std::string_view(line).substr(colon + 1)));
    }
  }
  if (!sawMedium) info.present = false;
  if (!info.present) info.type.clear();
  return info;
}

int64_t parseImageSize(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (auto v = valueOf(line, "Image size")) return leadingNumber(*v);
  }
  return -1;
}

std::optional<int64_t> parseWrittenSectors(std::string_view line) {
  const size_t at = line.find("Writing:");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = trim(line.substr(at + 8));
  const int64_t n = leadingNumber(rest);
  const size_t digits = rest.find_first_not_of("0123456789");
  if (n < 0 || digits == std::string_view::npos || rest[digits] != 's') return std::nullopt;
  return n;
}

bool isFinalizingLine(std::string_view line) {
  return containsNoCase(line, "closing track") || containsNoCase(line, "closing session") ||
         containsNoCase(line, "fixating");
}

std::string problemText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // "libburn : SORRY : Cannot write ...", "xorriso : FAILURE : ..."
    for (std::string_view severity :
         {" : SORRY : ", " : FAILURE : ", " : FATAL : ", " : ABORT : "}) {
      const size_t at = line.find(severity);
      if (at != std::string::npos) return std::string(trim(line.substr(at + severity.size())));
    }
  }
  return {};
}

}  // namespace zq
