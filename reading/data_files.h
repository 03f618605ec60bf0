#pragma once

#include "door/door_state.h"

namespace reading {

// Checks, before the door creates any file, that the reading's data files are
// in the current directory: the card texts, the five layouts and the reading
// screen. A missing one ends the door as the reading would (code 9, or 8 for
// the screen); since the directory is then likely not the door's own, the
// report goes to an error log already there but creates none.
void CheckDataFiles(door::DoorState& door);

}  // namespace reading
