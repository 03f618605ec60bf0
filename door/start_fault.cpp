#include "door/start_fault.h"

#include <string>

#include "door/door_exit.h"
#include "door/error_report.h"
#include "door/terminal.h"

namespace door {

[[noreturn]] void StartFault(DoorState& door, int code, std::string_view routine,
                             std::string_view detail) {
  const std::string message = "Error #" + std::to_string(code) + " occured within the " +
                              std::string(routine) + std::string(CrLf) + "      * " +
                              std::string(detail);
  ErrorReport(door, 0, message);
  DoorExit(door, code);
}

}  // namespace door
