#pragma once

#include <string>

#include "door/door_state.h"

namespace door {

// How PrintFile shows a file: on a cleared screen or from the cursor on, and
// pausing each page with MorePrompt or not at all.
enum class FileDisplay { Paged, ClearedPaged, Continuous, ClearedContinuous };

// Shows a text file to the caller and the local screen.
void PrintFile(DoorState& door, FileDisplay display, const std::string& fileName);
// Shows the help file on the local console and asks whether to go on in local
// mode; returns only on Y.
void Help(DoorState& door, const std::string& fileName);

}  // namespace door
