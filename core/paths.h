// Path text helpers. Paths are wide Windows paths; nothing here touches the
// disk (files.h asks the machine).
#pragma once

#include <string>
#include <string_view>

namespace zq {

// p with one "\" appended, unless it is empty or already ends in "\" (so a
// folder built from an empty parent gets no leading "\").
std::u16string addBackslash(std::u16string_view p);

// p without one trailing "\" (empty stays empty): a folder name as the
// programs write it, "C:\Data\" to "C:\Data".
std::u16string removeBackslash(std::u16string_view p);

// p without every trailing "\": a folder the registry or the environment
// names, however many separators it was written with ("C:\Windows\\").
std::u16string stripTrailingBackslashes(std::u16string_view p);

// p with "/" appended, unless it is empty or already ends in "/" (remote
// paths on a server).
std::u16string addSlash(std::u16string_view p);

// Every "/" replaced by "\".
std::u16string slashesToBackslashes(std::u16string_view p);

// The text up to and including the last "\"; empty when there is none.
std::u16string folderOfPath(std::u16string_view p);

// The text after the last "\"; the whole text when there is none.
std::u16string nameOfPath(std::u16string_view p);

// The text from the last "." of the name (the dot included) to the end; empty
// when the name has no ".". A dot in a folder part does not count.
std::u16string extensionOfPath(std::u16string_view p);

// `rest` below `folder` ("\" between them); empty when the folder is empty,
// so that an unknown special folder never sends anyone to a path relative
// to wherever the program runs.
std::u16string below(std::u16string_view folder, std::u16string_view rest);

// True when `path` is `folder` itself or lies below it, letter case ignored
// and a trailing "\" of either ignored. The folder must end at a component
// boundary of the path: "C:\Data2" is not inside "C:\Data". An empty folder
// holds nothing.
bool isInsideFolder(std::u16string_view path, std::u16string_view folder);

// Lower-cased form of a path or name, for comparisons.
std::u16string comparablePath(std::u16string_view p);

}  // namespace zq
