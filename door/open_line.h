#pragma once

#include "door/session.h"

namespace door {

// Opens the caller's line as PortSpec and the COMn= devices describe it, with
// ComPort taken from PortSpec when it is still 0. A device that cannot be
// opened (held by another program, or missing) is tried ten times one second
// apart; the tenth failure is error 1 within DoorInit. Once open, the line is
// set up for telnet and the caller's character set (the first time only).
void OpenCallerLine(DoorState& door);

}  // namespace door
