#pragma once

#include "door/session.h"

// Time limit, inactivity limit, the waiting bell, carrier and the status lines.
namespace door {

void CheckTime(DoorState& door);
void CheckCarrier(DoorState& door);
void StatusLine(DoorState& door);

}  // namespace door
