#pragma once

#include <string>
#include <string_view>

#include "door/session.h"

namespace door {

// Reads a whole file that another node may hold: ten attempts one second apart;
// the tenth failure is ErrorReport(-1, routine). The name is found as FindFile
// finds it.
std::string ReadSharedFile(DoorState& door, std::string_view fileName, std::string_view routine);

}  // namespace door
