#pragma once

#include <string>
#include <string_view>

namespace door {

// The path to open for a file name, found as DOS would find it: the name as
// written when it exists; otherwise the first entry of its directory whose name
// matches it without regard to letter case; otherwise the name as written.
// Only the last part of the path is matched loosely.
std::string FindFile(std::string_view name);

// True when a directory search finds the name (files and directories both
// count). An empty name is never found.
bool FileExists(std::string_view name);

}  // namespace door
