#pragma once

#include <cstdint>

#include "door/door_state.h"

// Time limit, inactivity limit, the waiting bell, carrier and the status lines.
namespace door {

void CheckTime(DoorState& door);
// The monotonic moment by which output to the caller must be taken: the
// earlier of the idle deadline and the session end (0 when the time check is
// off). A caller who stops reading is idle; the send gives up then and
// CheckTime ends the door as for the idle limit.
std::int64_t LineSendDeadline(const DoorState& door);
// Ends the door with code 7 when the carrier is gone or the board has signalled
// a hang-up (the signal counts in a local session too).
void CheckCarrier(DoorState& door);
void StatusLine(DoorState& door);

// How long a wait for a key may block before the session watch has work to do:
// the next bell, the idle deadline, the session end or the next change of the
// minutes shown, and never more than a second, so that a carrier drop that does
// not wake the wait is still noticed within a second.
std::int64_t WatchWaitMillis(const DoorState& door);

}  // namespace door
