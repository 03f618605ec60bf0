#pragma once

#include <string_view>

#include "door/door_state.h"

// Who the door is, in one place: the names it shows and the files it keeps.
namespace reading {

inline constexpr std::string_view kDoorName = "Veilcard!";           // the title screen's heading
inline constexpr std::string_view kStatusTitle = "Veilcard!  v1.1";  // the status line
inline constexpr std::string_view kVersionText = "Version 1.2";  // the title screen, the farewell
inline constexpr std::string_view kHelpFileName = "AUGURY.HLP";
inline constexpr std::string_view kErrorLogName = "AUGURY.ERR";

// Gives the door kit the door's names, before it starts.
inline void NameTheDoor(door::DoorState& door) {
  door.ProgramTitle = kStatusTitle;
  door.HelpName = kHelpFileName;
  door.ErrLogName = kErrorLogName;
}

}  // namespace reading
