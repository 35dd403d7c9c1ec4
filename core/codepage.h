// Narrow "ANSI" text in a Windows code page <-> wide (UTF-16) text.
//
// The tables are our own, so the restore program needs nothing installed on
// the computer it runs on. The single-byte Windows ANSI code pages 1252
// (Western), 1250 (Central European), 1251 (Cyrillic), 1253 (Greek), 1254
// (Turkish), 1255 (Hebrew), 1256 (Arabic), 1257 (Baltic), 1258 (Vietnamese)
// and 874 (Thai), and 28591 (ISO-8859-1) and 65001 (UTF-8) are known; any
// other code page (the East-Asian double-byte ones among them) is treated as
// 1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// True when the code page has a table of its own here.
bool isKnownCodePage(uint32_t codePage);

// Every byte has a character: bytes the code page leaves undefined map to the
// code point of the same number, as Windows maps them.
std::u16string ansiToWide(std::string_view text, uint32_t codePage);

// Characters the code page cannot hold become "?"; *replaced (when given) is
// set to whether that happened. A surrogate pair is one character.
std::string wideToAnsi(std::u16string_view text, uint32_t codePage, bool* replaced = nullptr);

// The characters of `text` that the code page cannot hold, each once, in the
// order they first appear; empty when it holds them all.
std::u16string charactersOutside(std::u16string_view text, uint32_t codePage);

// The ANSI code pages a Windows computer may have whose tables are known
// here, most common first (1252 first, UTF-8 last).
const std::vector<uint32_t>& windowsAnsiCodePages();

}  // namespace zq
