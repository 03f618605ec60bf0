#pragma once

#include <string>

#include "door/session.h"

namespace door {

// Shows a text file to the caller and the local screen; mode > 0 clears first,
// |mode| = 2 does not pause, every other mode pauses each page with MorePrompt.
void PrintFile(DoorState& door, int mode, const std::string& fileName);
// Shows the help file on the local console and asks whether to go on in local
// mode; returns only on Y.
void Help(DoorState& door, const std::string& fileName);

}  // namespace door
