#pragma once

#include "door/door_state.h"

namespace door {

// Thrown by DoorExit and caught once in main, so that every file and the console
// are restored by destructors on the way out.
struct ExitRequest {
  int code;
};

// Runs the program's exit hook, closes the line and ends the door with the
// exit code.
[[noreturn]] void DoorExit(DoorState& door, int code);

}  // namespace door
