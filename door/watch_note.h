#pragma once

#include <string_view>

#include "door/door_state.h"

// What `veilcard --watch` lists of this door: the caller, the line, the
// minutes left and what the caller is doing. The screen itself goes to the
// watchers by the platform; this is the rest.
namespace door {

// The caller is now at this prompt or step ("choosing a layout").
void WatchActivity(DoorState& door, std::string_view activity);
// Sends the listing's info again (the name or the minutes changed).
void PublishWatchInfo(DoorState& door);

}  // namespace door
