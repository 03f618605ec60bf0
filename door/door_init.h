#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"
#include "door/start_mode.h"

namespace door {

// Starts the door from the command-line text as given (leading blanks removed):
// its words are compared upper-cased, a configuration file name is opened as
// written. Reads the configuration, identifies the caller, sets the time limit,
// opens the line and draws the status lines.
void DoorInit(DoorState& door, std::string_view commandLine);

// The drop file a remote start reads: DOORFILE=, or DIRECT for a caller handed
// over on the command line with none; empty when the player logs in at the
// keyboard.
std::string DropFileOf(const DoorConfig& config, const LineHandoff& handoff);

// Whether a start from these words is a local one at the keyboard: LOCAL,
// NONE and ? (an empty command line too), unless a caller was handed over on
// the command line to an empty one or LOCAL.
bool StartsLocally(const StartChoice& start, const LineHandoff& handoff);

}  // namespace door
