#pragma once

#include "door/door_state.h"
#include "door/line_handoff.h"
#include "platform/platform.h"

namespace door {

// Opens the caller's line. From a port string: as PortSpec and the COMn=
// devices describe it, with ComPort taken from PortSpec when it is still 0; a
// device held by another program is tried ten times one second apart; that, or
// any other failure at once (missing, no permission), is error 1 within
// DoorInit naming the device. From a handoff: a line already open stays as it is; a connection
// is tried ten times half a second apart, then error 1 naming the address and
// the reason; a descriptor that is not open, or not of its kind, is error 2
// naming DOOR32.SYS (error 1 for --socket).
// Once open, the line is set up for telnet (the first time only); the caller's
// character set follows with SettleCharset once ANSI is known.
void OpenCallerLine(DoorState& door);

// How to open the line a handoff names.
platform::LineSettings HandoffLineSettings(const LineHandoff& handoff);

}  // namespace door
