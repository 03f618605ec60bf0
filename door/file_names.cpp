#include "door/file_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace door {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string FindFile(std::string_view name) {
  namespace fs = std::filesystem;
  const std::string written(name);
  if (written.empty()) return written;
  std::error_code error;
  if (fs::exists(fs::symlink_status(written, error))) return written;
  const fs::path path(written);
  const std::string leaf = path.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") return written;
  const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string match;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, leaf) && (match.empty() || candidate < match))
      match = candidate;
  }
  if (match.empty()) return written;
  return path.has_parent_path() ? (directory / match).string() : match;
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(FindFile(name), error));
}

}  // namespace door
