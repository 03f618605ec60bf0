#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/door_state.h"
#include "door/parsed.h"
#include "reading/session_state.h"
#include "reading/stats_image.h"

namespace reading {

// Reads the counters, finds or adds the caller's record and counts the run.
void LoadStatistics(door::DoorState& door, SessionState& session);
// Writes this run's changes to the header and the caller's record; nothing
// when they are saved already or the file failed before.
void SaveStatistics(door::DoorState& door, SessionState& session);

// The two file steps on a given path, without the door around them; nullopt
// when all went well. Every change is made under an exclusive lock held only
// for that one read-modify-write, so several nodes can share the file.
//
// Loading counts the run in session.statsHeader (for the screens) but writes
// nothing of it: only a new caller's record (and the header's player count)
// is written at once. Saving re-reads the header and the caller's record and
// adds what this run changed since loading (session.statsHeader against
// statsHeaderAtLoad, player against playerAtLoad), so runs that overlap lose
// nothing and a run that never saves leaves only its new-caller record.
std::optional<StatsFault> LoadStatisticsFile(const std::string& path, std::string_view callerName,
                                             std::string_view today, SessionState& session);
std::optional<StatsFault> SaveStatisticsFile(const std::string& path, SessionState& session);

// Records first .. first + count - 1 of the file at path, read under the lock:
// a page of the player list. The file is never created or written.
std::optional<StatsFault> ReadStatisticsPlayers(const std::string& path, std::int32_t first,
                                                std::int32_t count,
                                                std::vector<PlayerRecord>& records);

// The header of the file at path and whether it is damaged, for a check that
// must not change the file: it is never created or written. The faults are
// the door's own (code 9 for damage, naming it); a missing file is code 9
// too, saying that it does not exist yet.
door::Parsed<StatsHeader, StatsFault> InspectStatisticsFile(const std::string& path);

}  // namespace reading
