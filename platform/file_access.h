#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// Whole-file reads and single-write appends on the real file system, shared by
// the Linux platform and the test platform.
namespace platform {

// The kind of failure a system error number stands for, with its words.
FileFault FileFaultOf(int error);

// The whole file, or nullopt when it cannot be opened or read (fault says why).
std::optional<std::string> ReadWholeFile(const std::string& path, FileFault& fault);
std::optional<std::string> ReadWholeFile(const std::string& path);
// Appends all bytes with one write() on an O_APPEND descriptor under an
// exclusive fcntl lock, so that entries from two nodes never interleave, also
// on network file systems where O_APPEND alone is not atomic; false on any
// failure, a short write included (fault says why).
bool AppendWholeFile(const std::string& path, std::string_view bytes, FileFault& fault);
bool AppendWholeFile(const std::string& path, std::string_view bytes);

}  // namespace platform
