#pragma once

#include "door/session.h"

namespace door {

// Asks the caller's terminal on the open line for its cursor position, at most
// five times, waiting a quarter second for each answer. 'Y' when an answer
// holding ESC and R came, 'N' when only answers without R came, 0 when none did.
char AnsiProbe(DoorState& door);

}  // namespace door
