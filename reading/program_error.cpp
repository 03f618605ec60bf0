#include "reading/program_error.h"

#include "door/error_report.h"

namespace reading {

void ErrorReport(door::DoorState& door, ProgramError error, std::string_view text) {
  door::ErrorReport(door, static_cast<int>(error), text);
}

void ErrorReportOutsideDoorDirectory(door::DoorState& door, ProgramError error,
                                     std::string_view text) {
  door::ErrorReportOutsideDoorDirectory(door, static_cast<int>(error), text);
}

}  // namespace reading
