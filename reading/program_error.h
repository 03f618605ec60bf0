#pragma once

#include <string_view>

#include "door/door_state.h"

namespace reading {

// The reading program's own errors, beside the door kit's: the number is the
// exit code the door ends with.
enum class ProgramError {
  DataFileFault = 9,      // a card text, layout or statistics file missing, unreadable or damaged
  StatsNotWritable = 10,  // the statistics file cannot be created or written
};

// Shows and logs the message as the kit's errors are, and ends the door with
// the error's number.
[[noreturn]] void ErrorReport(door::DoorState& door, ProgramError error, std::string_view text);
// As above for a door started outside its own directory: no log is created there.
[[noreturn]] void ErrorReportOutsideDoorDirectory(door::DoorState& door, ProgramError error,
                                                  std::string_view text);

}  // namespace reading
