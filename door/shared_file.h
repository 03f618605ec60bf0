#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"

namespace door {

// Reads a whole file that another node may hold: while it is busy, ten attempts
// one second apart; any other failure (missing, no permission, a directory) at
// once. Either ends the door with error 1 naming the file and the reason. The
// name is found as FindFile finds it.
std::string ReadSharedFile(DoorState& door, std::string_view fileName, std::string_view routine);

// The reason an error report gives for a file that could not be opened: the
// system's words, or the sharing time-out for a file that stayed busy.
std::string OpenFailureReason(const platform::FileFault& fault);

}  // namespace door
