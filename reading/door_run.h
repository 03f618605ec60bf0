#pragma once

#include <functional>

#include "door/command_line.h"
#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// The door's whole run from its parsed command line: a bad option is error 1;
// a start outside the door directory ends before any file is made there;
// directoryChecked (when given) then runs, the caller is identified and the
// reading program runs to its end.
void RunReadingDoor(door::DoorState& door, SessionState& session, const door::CommandLine& line,
                    const std::function<void()>& directoryChecked = {});

}  // namespace reading
