#pragma once

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// Saves the statistics and the caller's record, says goodbye and ends the door
// with exit code 0.
[[noreturn]] void EndSession(door::DoorState& door, SessionState& session);

}  // namespace reading
