#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "door/door_exit.h"

// Scaffolding every test layer shares: scratch directories, whole-file reads
// and writes, and the exit code a piece of door code ends with.
namespace support {

// A fresh directory under the system's temporary folder, removed with all it
// holds when the value goes (even when a test took away its permissions).
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "veilcard") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                              std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path File(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A scratch directory that is the current directory while the value lives.
class TempCurrentDir {
 public:
  explicit TempCurrentDir(std::string_view prefix = "veilcard")
      : dir_(prefix), previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~TempCurrentDir() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
  }
  TempCurrentDir(const TempCurrentDir&) = delete;
  TempCurrentDir& operator=(const TempCurrentDir&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};

// Every byte of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file's contents with the bytes given.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs door code; the exit code when it ends the door, nullopt when it returns.
inline std::optional<int> ExitCodeOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const door::ExitRequest& request) {
    return request.code;
  }
  return std::nullopt;
}

}  // namespace support
