#pragma once

#include "door/command_line.h"
#include "door/door_state.h"

// The door's start from its parsed command line, the one sequence the program
// and the kit's test programs share.
namespace door {

// A command line with a fault is error 1 wherever the door is started; like
// a start in the wrong directory, it creates no file.
void RefuseBadOptions(DoorState& door, const CommandLine& line);

// Takes the caller's line the command line names (if any) and starts the door
// from the command line's words through DoorInit.
void StartFromCommandLine(DoorState& door, const CommandLine& line);

}  // namespace door
