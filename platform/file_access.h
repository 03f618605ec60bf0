#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and single-write appends on the real file system, shared by
// the Linux platform and the test platform.
namespace platform {

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Appends all bytes with one write() on an O_APPEND descriptor, so that lines
// from two nodes never interleave; false on any failure, a short write included.
bool AppendWholeFile(const std::string& path, std::string_view bytes);

}  // namespace platform
