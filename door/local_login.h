#pragma once

#include "door/door_state.h"

namespace door {

// Puts the door into local mode. A drop file that named a local caller keeps
// its name and time limit; otherwise the operator gets 999 minutes and types
// the name (RETURN gives SysopName), or in a NONE start is taken as SysopName
// without asking, with the time check off for the whole run.
void LocalLogin(DoorState& door);

// Asks the caller on the line for the name the drop file did not give, until a
// name that is more than blanks is typed. A remote caller's line is opened for
// the question and closed again after it.
void AskCallerName(DoorState& door);

}  // namespace door
