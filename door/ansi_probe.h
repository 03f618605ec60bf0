#pragma once

#include "door/door_state.h"

namespace door {

// Asks the caller's terminal on the open line for its cursor position, at most
// five times, waiting a quarter second for each answer. 'Y' when an answer
// holding ESC and R came, 'N' when only answers without R came, 0 when none did.
char AnsiProbe(DoorState& door);
// Asks the same terminal whether it takes UTF-8: prints a two-byte UTF-8
// character at the start of the line and asks where the cursor went, then
// blanks what it printed. True when the character took one column. Waits up to
// two seconds for the report, going on as soon as it is in; reports
// still owed to earlier requests are counted off first and never decide, and a
// report coming after the wait is dropped by the key path like any other
// terminal sequence.
bool Utf8Probe(DoorState& door);

}  // namespace door
