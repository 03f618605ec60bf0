#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"

// Who the door is, in one place: the names it shows and the files it keeps.
namespace reading {

inline constexpr std::string_view kDoorName = "Veilcard!";           // the title screen's heading
inline constexpr std::string_view kStatusTitle = "Veilcard!  v1.1";  // the status line
inline constexpr std::string_view kVersionText = "Version 1.2";  // the title screen, the farewell
inline constexpr std::string_view kHelpFileName = "AUGURY.HLP";
inline constexpr std::string_view kErrorLogName = "AUGURY.ERR";
inline constexpr std::string_view kCardFileName = "AUGURY.OVL";
inline constexpr std::string_view kScreenFileName = "AUGURY.SCR";
inline constexpr std::string_view kStatsFileName = "AUGURY.STS";
inline constexpr std::string_view kAnswerLogName = "AUGURY.Q&A";
// The layout file of menu choice number (1 to 5).
inline std::string LayoutFileName(int number) {
  return "AUGURY.CL" + std::to_string(number);
}

// Gives the door kit the door's names, before it starts.
inline void NameTheDoor(door::DoorState& door) {
  door.ProgramTitle = kStatusTitle;
  door.HelpName = kHelpFileName;
  door.ErrLogName = kErrorLogName;
}

}  // namespace reading
