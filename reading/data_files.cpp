#include "reading/data_files.h"

#include <string>

#include "door/error_report.h"
#include "door/file_names.h"
#include "reading/door_identity.h"
#include "reading/program_error.h"
#include "reading/stats_records.h"

namespace reading {

void CheckDataFiles(door::DoorState& door) {
  if (!door::FileExists(kCardFileName)) {
    ErrorReportOutsideDoorDirectory(
        door, ProgramError::DataFileFault,
        "The card text file " + std::string(kCardFileName) + " is missing.");
  }
  for (int number = 1; number <= kLayoutCount; ++number) {
    const std::string name = LayoutFileName(number);
    if (!door::FileExists(name)) {
      ErrorReportOutsideDoorDirectory(door, ProgramError::DataFileFault,
                                      "Layout file " + name + " is missing.");
    }
  }
  if (!door::FileExists(kScreenFileName)) {
    door::ErrorReportOutsideDoorDirectory(door, door::KitError::DisplayFileNotFound,
                                          kScreenFileName);
  }
}

}  // namespace reading
