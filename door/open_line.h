#pragma once

#include "door/session.h"

namespace door {

// Opens the caller's line as PortSpec and the COMn= devices describe it, with
// ComPort taken from PortSpec when it is still 0. A device held by another
// program is tried ten times one second apart; that, or any other failure at
// once (missing, no permission), is error 1 within DoorInit naming the device.
void OpenCallerLine(DoorState& door);

}  // namespace door
