#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/watch_viewer.h"

// What `veilcard --watch` says about the running doors, and which one it
// shows: pure text and choice, the finding and showing being the platform's.
namespace door {

// One line per door: its process number, caller, line, minutes left and what
// the caller is doing; a sentence when there is none.
std::string WatchListing(const std::vector<platform::RunningDoor>& doors);

struct WatchChoice {
  std::optional<std::size_t> index;  // the door to show
  std::string message;               // why none is shown
};

// The door with process number pid, or the only one when pid is 0.
WatchChoice ChooseDoorToWatch(const std::vector<platform::RunningDoor>& doors, int pid);

}  // namespace door
