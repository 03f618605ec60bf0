#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door_state.h"
#include "reading/session_state.h"

namespace reading {

// The LIST screen; returns after a key.
void ListPlayers(door::DoorState& door, SessionState& session);
// The STATS screens; returns after the last key.
void ShowStats(door::DoorState& door, SessionState& session);

// One line of the player list for a record.
std::string PlayerLine(const PlayerRecord& record);
// How the average reading score reads on the first STATS screen.
std::string_view AveragePhrase(std::int32_t scoreAverage);
// Line i (1..10, newest first) of the recent topics page for its entry and
// the name in the asker's record, cut at 79 characters.
std::string TopicLine(const RecentTopic& entry, int i, std::string_view askerName);

}  // namespace reading
