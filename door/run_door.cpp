#include "door/run_door.h"

#include <exception>

#include "door/door_exit.h"
#include "door/error_report.h"

namespace door {

namespace {

// Reports the fault through the kit as every other error is, which ends the
// door; should the report itself fail, the door still ends with the fault's code.
int EndOnFault(DoorState& door, std::string_view what) {
  try {
    ErrorReport(door, kFaultExitCode, FaultMessage(what));
  } catch (const ExitRequest& request) {
    return request.code;
  } catch (...) {
  }
  return kFaultExitCode;
}

}  // namespace

std::string FaultMessage(std::string_view what) {
  return "The door met an unexpected fault: " + std::string(what) + ".";
}

int RunDoor(DoorState& door, const std::function<void()>& program) {
  try {
    program();
  } catch (const ExitRequest& request) {
    return request.code;
  } catch (const std::exception& fault) {
    return EndOnFault(door, fault.what());
  } catch (...) {
    return EndOnFault(door, "unknown exception");
  }
  return 0;
}

}  // namespace door
