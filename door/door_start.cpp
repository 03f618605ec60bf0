#include "door/door_start.h"

#include "door/door_init.h"
#include "door/error_report.h"

namespace door {

void RefuseBadOptions(DoorState& door, const CommandLine& line) {
  if (line.fault.empty()) return;
  constexpr KitError kBadOption = KitError::FileSharingTimeout;  // error 1, in its own words
  ErrorReportOutsideDoorDirectory(
      door, static_cast<int>(kBadOption),
      DetailedErrorMessage(kBadOption, "DoorInit SUB.", line.fault + "."));
}

void StartFromCommandLine(DoorState& door, const CommandLine& line) {
  door.lineHandoff = line.line;
  DoorInit(door, line.text);
}

}  // namespace door
