#pragma once

#include "door/session.h"
#include "reading/session_state.h"

namespace reading {

// Reads the counters, finds or adds the caller's record and counts the run.
void LoadStatistics(door::DoorState& door, SessionState& session);
// Writes this run's changes to the header and the caller's record.
void SaveStatistics(door::DoorState& door, SessionState& session);

}  // namespace reading
