#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "door/door_state.h"

namespace door {

// Exit code of a door that met a fault it did not expect (a program error, or
// memory that ran out).
inline constexpr int kFaultExitCode = 11;

// Runs the program and gives the exit code it ended with: the code of its
// DoorExit, 0 if it returns, or kFaultExitCode after reporting any other
// exception as an error. Every end thus unwinds to the caller, whose
// destructors give the console back.
int RunDoor(DoorState& door, const std::function<void()>& program);

// The error report of an unexpected fault; what is the exception's own text.
std::string FaultMessage(std::string_view what);

}  // namespace door
