#pragma once

#include "door/door_state.h"
#include "door/output.h"

namespace reading {

// Moves the cursor to (row, col) on the caller's screen and the local one,
// sending the cursor sequence in colour; nothing moves without ANSI.
void Locate(door::DoorState& door, int row, int col, door::Attribute colour);

}  // namespace reading
