#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen_model.h"

// The watcher's end of `veilcard --watch`: finding the doors of this host
// running in the current directory, and showing one's screen in this terminal
// until q or Ctrl-C. Nothing is ever sent to a door.
namespace platform {

struct RunningDoor {
  std::string socketName;
  WatchInfo info;       // pid always; the rest as the door last told it
  bool allowed = true;  // false: another user's door, whose socket this user may not use
};

// The doors whose watch sockets in the current directory belong to this host
// and accept a watcher, by process number.
std::vector<RunningDoor> FindRunningDoors();

// How a watch ended.
enum class WatchEnd { Detached, DoorEnded, CannotConnect };

// Shows the door's screen live on this terminal (the local console's way: any
// size, UTF-8 or ASCII) until q, Q or Ctrl-C is typed or the door ends; the
// terminal is given back as it was. Without a terminal, prints the screen's
// rows once as text.
WatchEnd WatchDoor(const RunningDoor& door);

// The screen's 25 rows as text, trailing blanks cut, one line each.
std::string ScreenText(const ScreenModel& screen);

}  // namespace platform
