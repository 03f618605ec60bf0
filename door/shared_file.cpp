#include "door/shared_file.h"

#include "door/error_report.h"
#include "door/file_names.h"

namespace door {

std::string ReadSharedFile(DoorState& door, std::string_view fileName, std::string_view routine) {
  constexpr int kAttempts = 10;
  const std::string path = FindFile(fileName);
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (auto contents = door.io.ReadFile(path)) return *std::move(contents);
    if (attempt < kAttempts) door.io.Sleep(1000);
  }
  ErrorReport(door, -1, routine);
  return {};
}

}  // namespace door
