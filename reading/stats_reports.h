#pragma once

#include "door/session.h"
#include "reading/session_state.h"

namespace reading {

// The LIST screen; returns after a key.
void ListPlayers(door::DoorState& door, SessionState& session);
// The STATS screens; returns after the last key.
void ShowStats(door::DoorState& door, SessionState& session);

}  // namespace reading
