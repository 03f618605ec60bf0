#include "reading/data_files.h"

#include <string>

#include "door/error_report.h"
#include "door/file_names.h"

namespace reading {

void CheckDataFiles(door::DoorState& door) {
  if (!door::FileExists("AUGURY.OVL")) {
    door::ErrorReportOutsideDoorDirectory(door, 9, "The card text file AUGURY.OVL is missing.");
  }
  for (int number = 1; number <= 5; ++number) {
    const std::string name = "AUGURY.CL" + std::to_string(number);
    if (!door::FileExists(name)) {
      door::ErrorReportOutsideDoorDirectory(door, 9, "Layout file " + name + " is missing.");
    }
  }
  if (!door::FileExists("AUGURY.SCR"))
    door::ErrorReportOutsideDoorDirectory(door, door::KitError::DisplayFileNotFound, "AUGURY.SCR");
}

}  // namespace reading
