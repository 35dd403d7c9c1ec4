// The picture behind the file-type list: the icon of the program this
// computer opens the group's first file type with (or, when none is
// registered or its icon cannot be read, the file type's own icon), drawn at
// 128 x 128 and lightened so the rows stay readable over it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/pixel_canvas.h"

namespace zq {

inline constexpr int kWatermarkSize = 128;
// The picture's top left corner, from the list's client area's right and
// bottom edges.
inline constexpr int kWatermarkRight = 144;
inline constexpr int kWatermarkBottom = 140;

// The program of an open command: the text between the first two double
// quotes when it starts with one, else the text before the first space,
// else the whole command.
std::u16string openCommandProgram(std::u16string_view command);

// The program the current machine opens files of an extension (".doc")
// with: HKEY_CLASSES_ROOT\<ext> names the class, the class's
// "shell\open\command" the command (environment variables expanded).
// Empty when there is no such program or its file does not exist.
std::u16string registeredProgram(std::u16string_view extension);

// The icon of the program registered for an extension, at least
// kWatermarkSize pixels where it has one so large; empty when no program is
// registered or its file holds no icon we can read.
RgbaImage registeredProgramIcon(std::u16string_view extension);

// One colour channel lightened: c + (255 - c) / 1.2, rounded.
uint8_t lightenedChannel(uint8_t c);

// The icon stretched to 128 x 128 over white, every channel lightened;
// every pixel opaque. An empty icon gives an empty picture.
RgbaImage watermarkPixels(const RgbaImage& icon);

// Runs `use` with the Windows path of a new empty file named "ex" + the
// extension, made for asking the desktop for the icon of that kind of file.
// The file is created, exclusively, in a new folder of ours inside the
// machine's temporary folder, so nothing of that name that already exists
// is opened, changed or deleted; the file and the folder are removed
// afterwards. False, without calling `use`, when the file cannot be made.
bool withIconProbeFile(std::u16string_view extension,
                       const std::function<void(const std::u16string& path)>& use);

}  // namespace zq
