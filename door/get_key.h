#pragma once

#include <string>

#include "door/door_state.h"

namespace door {

// One poll of the local keyboard and the line; never waits. "" when no key.
std::string GetKey(DoorState& door);

}  // namespace door
