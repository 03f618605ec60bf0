#pragma once

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// The reading program after DoorInit: start-up, then one reading per accepted
// question until the caller quits. Ends only through DoorExit; every end after
// start-up saves the run's counts.
[[noreturn]] void RunProgram(door::DoorState& door, SessionState& session);
// The colour offer, the title screen and the loading of the data.
void StartUp(door::DoorState& door, SessionState& session);
// Offers colour to a caller whose terminal was not said to take ANSI.
void ColourOffer(door::DoorState& door);
void TitleScreen(door::DoorState& door);

}  // namespace reading
