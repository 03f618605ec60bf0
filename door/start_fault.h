#pragma once

#include <string_view>

#include "door/session.h"

namespace door {

// Ends the door over a start-up fault that the kit's numbered messages do not
// word: "Error #n occured within the " + routine, then "      * " + detail,
// shown and logged like every error report, and the exit code n.
[[noreturn]] void StartFault(DoorState& door, int code, std::string_view routine,
                             std::string_view detail);

}  // namespace door
