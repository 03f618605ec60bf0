#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/parsed.h"
#include "reading/door_identity.h"
#include "reading/program_error.h"
#include "reading/stats_records.h"
#include "reading/stats_store.h"

// The statistics file's steps on its bytes, wherever they are kept: reading
// and checking the header, finding or adding the caller, reading pages of the
// player list, and the merge of one run's changes into what is stored. The
// door runs them on the locked file, the fuzzers and tests on bytes in memory.
namespace reading {

// More callers than any board has ever had; a count beyond it is damage.
inline constexpr std::int32_t kMaxPlayers = 10'000'000;
// Records read at a time when the caller is searched for, so that memory does
// not grow with the number of callers.
inline constexpr std::int32_t kSearchBlock = 2048;

// A statistics file that cannot be used: damaged or gone, or one that cannot be
// created or written; the message names the file.
struct StatsFault {
  ProgramError error = ProgramError::DataFileFault;
  std::string message;
  bool operator==(const StatsFault&) const = default;
};

// The header of a file of fileSize bytes: a fault when the file is too short
// for it, its player count is impossible, or the records it promises are missing.
std::optional<StatsFault> CheckStatsHeader(const StatsHeader& header, std::int64_t fileSize);

// The header as stored, checked against the file's length.
door::Parsed<StatsHeader, StatsFault> ReadStatsHeader(StatsStore& store);

// Records first .. first + count - 1 (1-based), read in one piece.
std::optional<StatsFault> ReadPlayers(StatsStore& store, std::int32_t first, std::int32_t count,
                                      std::vector<PlayerRecord>& records);

// The first of records 1..count whose name is the caller's (see SameCaller);
// 0 when none. The records are read kSearchBlock at a time.
door::Parsed<std::int32_t, StatsFault> FindPlayer(StatsStore& store, std::int32_t count,
                                                  std::string_view callerName);

// What loading finds: the header as stored (its player count takes in a new
// caller's record) and the caller's record and index.
struct LoadedStats {
  StatsHeader header;
  std::int32_t playerIndex = 0;
  PlayerRecord player;
};
// Gives an empty file its first contents (the caller as record 1), checks the
// header, and finds the caller's record or appends a new one. Nothing else is
// written.
door::Parsed<LoadedStats, StatsFault> LoadStats(StatsStore& store, std::string_view callerName,
                                                std::int32_t todayNumber);

// Counts a run in a header as read: the daily counter and timesInvoked.
void CountRun(StatsHeader& header, std::string_view today, std::int32_t todayNumber);

// What one run changed: the header and the caller's record as they stood at
// loading (or at the last save) and as they are now, and how many readings it
// gave since then (each put one topic at the front of the ring).
struct StatsChanges {
  std::int32_t playerIndex = 0;
  StatsHeader headerBefore;
  StatsHeader header;
  PlayerRecord playerBefore;
  PlayerRecord player;
  std::int32_t readings = 0;

  bool None() const { return header == headerBefore && player == playerBefore && readings == 0; }
};

// The whole save: the header's damage checks, a record still at the caller's
// index and holding the caller's name, then the run's changes added to the
// header and record on disk as increments (so that overlapping runs lose
// nothing) and both written back. Nothing is written on a fault.
std::optional<StatsFault> SaveStats(StatsStore& store, const StatsChanges& changes);

// A whole file taken apart: the header and records 1..playerCount (element 0
// holds no player). For tests and tools; the door never holds every record.
struct StatsContents {
  StatsHeader header;
  std::vector<PlayerRecord> players;
};
door::Parsed<StatsContents, StatsFault> ParseStatsFile(std::string_view bytes);
// A file's bytes from its parts, byte 0 included.
std::string StatsFileBytes(const StatsHeader& header, const std::vector<PlayerRecord>& records);

}  // namespace reading
