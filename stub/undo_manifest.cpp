#include "stub/undo_manifest.h"

#include <charconv>
#include <vector>

#include "archive/run_log.h"
#include "core/paths.h"
#include "core/text.h"

namespace zq {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string escaped(std::u16string_view field) {
  std::string out;
  for (char c : wideToUtf8(field)) {
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      out += '%';
      out += kHexDigits[(c >> 4) & 0xF];
      out += kHexDigits[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescaped(std::string_view field, std::u16string& out) {
  std::string bytes;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      bytes += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return false;
    const int high = hexValue(field[i + 1]);
    const int low = hexValue(field[i + 2]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  out = utf8ToWide(bytes);
  return true;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool numberOf(std::string_view text, uint64_t& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "TYPE:HEX" of a value's type number and data bytes.
std::string valueText(const RegValue& value) {
  std::string out = std::to_string(value.type) + ":";
  for (uint8_t b : value.data) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
  }
  return out;
}

bool parseValueText(std::string_view text, RegValue& out) {
  const size_t colon = text.find(':');
  uint64_t type = 0;
  if (colon == std::string_view::npos || !numberOf(text.substr(0, colon), type) ||
      type > UINT32_MAX) {
    return false;
  }
  const std::string_view hex = text.substr(colon + 1);
  if (hex.size() % 2 != 0) return false;
  out.type = static_cast<uint32_t>(type);
  out.data.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexValue(hex[i]);
    const int low = hexValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out.data.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return true;
}

constexpr struct {
  UndoStepKind kind;
  std::string_view word;
  size_t fields;  // with the word
} kKinds[] = {
    {UndoStepKind::Folder, "folder", 2}, {UndoStepKind::Kept, "kept", 3},
    {UndoStepKind::Back, "back", 2},     {UndoStepKind::Wrote, "wrote", 4},
    {UndoStepKind::Moved, "moved", 3},   {UndoStepKind::Value, "value", 6},
};

constexpr struct {
  RegRoot root;
  std::string_view name;
} kRoots[] = {{RegRoot::CurrentUser, "HKCU"},
              {RegRoot::LocalMachine, "HKLM"},
              {RegRoot::ClassesRoot, "HKCR"}};

}  // namespace

std::u16string undoFolder() {
  const std::u16string local = currentMachine().specialFolder(SpecialFolder::LocalAppData);
  if (local.empty()) return {};
  return addBackslash(local) + std::u16string(kDataFolderName) + u"\\Undo";
}

std::string manifestLine(const UndoStep& step) {
  std::string line;
  for (const auto& k : kKinds) {
    if (k.kind == step.kind) line = k.word;
  }
  line += "\t" + escaped(step.path);
  switch (step.kind) {
    case UndoStepKind::Folder:
    case UndoStepKind::Back:
      break;
    case UndoStepKind::Kept:
    case UndoStepKind::Moved:
      line += "\t" + escaped(step.other);
      break;
    case UndoStepKind::Wrote:
      line += "\t" + std::to_string(step.size) + "\t" + std::to_string(step.writeTime);
      break;
    case UndoStepKind::Value:
      for (const auto& r : kRoots) {
        if (r.root == step.root) line = "value\t" + std::string(r.name) + "\t" + escaped(step.path);
      }
      line += "\t" + escaped(step.other) + "\t" + (step.hadOld ? valueText(step.old) : "-") +
              "\t" + valueText(step.now);
      break;
  }
  return line + "\n";
}

bool parseManifestLine(std::string_view line, UndoStep& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> fields = fieldsOf(line);
  out = UndoStep{};
  bool known = false;
  for (const auto& k : kKinds) {
    if (fields[0] == k.word && fields.size() == k.fields) {
      out.kind = k.kind;
      known = true;
    }
  }
  if (!known) return false;
  if (out.kind == UndoStepKind::Value) {
    bool rootKnown = false;
    for (const auto& r : kRoots) {
      if (fields[1] == r.name) {
        out.root = r.root;
        rootKnown = true;
      }
    }
    out.hadOld = fields[4] != "-";
    return rootKnown && unescaped(fields[2], out.path) && unescaped(fields[3], out.other) &&
           (!out.hadOld || parseValueText(fields[4], out.old)) &&
           parseValueText(fields[5], out.now);
  }
  if (!unescaped(fields[1], out.path) || out.path.empty()) return false;
  switch (out.kind) {
    case UndoStepKind::Kept:
    case UndoStepKind::Moved:
      return unescaped(fields[2], out.other) && !out.other.empty();
    case UndoStepKind::Wrote:
      return numberOf(fields[2], out.size) && numberOf(fields[3], out.writeTime);
    default:
      return true;
  }
}

}  // namespace zq
