#pragma once

#include <string_view>

#include "door/door_state.h"

namespace door {

// Starts the door from the command-line text as given (leading blanks removed):
// its words are compared upper-cased, a configuration file name is opened as
// written. Reads the configuration, identifies the caller, sets the time limit,
// opens the line and draws the status lines.
void DoorInit(DoorState& door, std::string_view commandLine);

}  // namespace door
