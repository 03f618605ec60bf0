#pragma once

#include <string>
#include <string_view>

#include "door/session.h"

namespace door {

// Shows the message for code on the local screen, appends it to the error log
// and, for every code but 0, ends the door with |code| as exit code.
void ErrorReport(DoorState& door, int code, std::string_view text);
// The message ErrorReport shows and logs for a code (without the final CR LF).
std::string ErrorMessage(int code, std::string_view text);

}  // namespace door
