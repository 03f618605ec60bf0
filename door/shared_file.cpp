#include "door/shared_file.h"

#include "door/error_report.h"
#include "door/file_names.h"

namespace door {

std::string ReadSharedFile(DoorState& door, std::string_view fileName, std::string_view routine) {
  constexpr int kAttempts = 10;
  const std::string path = FindFile(fileName);
  platform::FileFault fault;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (auto contents = door.io.ReadFile(path)) return *std::move(contents);
    fault = door.io.LastFileFault();
    // Only a file held by another program can clear up by waiting.
    if (fault.kind != platform::FileFault::Kind::Busy) break;
    if (attempt < kAttempts) door.io.Sleep(1000);
  }
  OpenErrorReport(door, routine, fileName, OpenFailureReason(fault));
}

std::string OpenFailureReason(const platform::FileFault& fault) {
  if (fault.kind == platform::FileFault::Kind::Busy)
    return "File sharing timeout error (" + fault.reason + ")";
  return fault.reason;
}

}  // namespace door
