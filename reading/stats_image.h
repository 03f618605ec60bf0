#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/parsed.h"
#include "reading/stats_records.h"

// The statistics file as bytes: taking it apart, the damage checks, and the
// merge of one run's changes into what is on disk. No files and no locks: the
// file code reads and writes, and these functions decide, so tests and
// fuzzers reach every branch without a disk.
namespace reading {

inline constexpr std::string_view kStatsFileName = "AUGURY.STS";
inline constexpr std::int64_t kStatsRecordsStart = 557;
// More callers than any board has ever had; a count beyond it is damage.
inline constexpr std::int32_t kMaxPlayers = 10'000'000;

// A statistics file that cannot be used: code 9 when it is damaged or gone,
// 10 when it cannot be created or written; the message names the file.
struct StatsFault {
  int code = 0;
  std::string message;
  bool operator==(const StatsFault&) const = default;
};

// File offset of record index (1-based).
std::int64_t StatsRecordOffset(std::int32_t index);

// The header of a file of fileSize bytes: a fault when the file is too short
// for it, its player count is impossible, or the records it promises are missing.
std::optional<StatsFault> CheckStatsHeader(const StatsHeader& header, std::int64_t fileSize);

// A whole file taken apart: the header and records 1..playerCount (element 0
// holds no player).
struct StatsContents {
  StatsHeader header;
  std::vector<PlayerRecord> players;
};
door::Parsed<StatsContents, StatsFault> ParseStatsFile(std::string_view bytes);

// The first of records 1..count whose name equals the key's, a-z counting as
// A-Z; 0 when none.
std::int32_t FindPlayer(const std::vector<PlayerRecord>& players, std::int32_t count,
                        const PlayerRecord& key);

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
};

// The save's checks on what it reads before the caller's record: the header's
// damage checks, and that the file still holds a record at the caller's index.
std::optional<StatsFault> CheckSaveTarget(const StatsHeader& disk, std::int64_t fileSize,
                                          std::int32_t playerIndex);

// What a save writes: the header and the caller's record.
struct StatsWrite {
  StatsHeader header;
  PlayerRecord player;
};
// The run's changes added to the header and record on disk as increments, so
// that overlapping runs lose nothing; a fault when the record at the caller's
// index holds another name.
std::optional<StatsFault> MergeChanges(const StatsHeader& disk, const PlayerRecord& diskPlayer,
                                       const StatsChanges& changes, StatsWrite& write);

// The whole save on a file's bytes: every check, then the merged header and
// record written into bytes. bytes are left alone on a fault.
std::optional<StatsFault> MergeChangesIntoFile(std::string& bytes, const StatsChanges& changes);

}  // namespace reading
