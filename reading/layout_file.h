#pragma once

#include <string>

#include "door/door_state.h"

namespace reading {

struct SessionState;

// Reads a layout file into session.layout. A missing file, or one shorter than
// its count promises, is reported naming the file and ends the door (code 9).
void LoadLayout(door::DoorState& door, SessionState& session, const std::string& layoutFileName);

}  // namespace reading
