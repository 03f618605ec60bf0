#include "reading/stats_file.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "door/error_report.h"
#include "door/file_names.h"
#include "platform/locked_file.h"
#include "reading/calendar.h"

namespace reading {

namespace {

constexpr std::string_view kFileName = kStatsFileName;
constexpr std::int64_t kRecordsStart = kStatsRecordsStart;
constexpr std::int64_t kFirstSize = kRecordsStart + PlayerRecord::kSize;  // 601

// The records are read straight into the vector's storage.
static_assert(sizeof(PlayerRecord) == PlayerRecord::kSize);
static_assert(std::is_trivially_copyable_v<PlayerRecord>);

std::int64_t RecordOffset(std::int32_t index) {
  return StatsRecordOffset(index);
}

StatsFault CannotRead(std::string_view reason) {
  return {9, "Cannot read " + std::string(kFileName) + ": " + std::string(reason) + "."};
}

StatsFault CannotWrite(std::string_view action, std::string_view reason) {
  return {10, "Cannot " + std::string(action) + " " + std::string(kFileName) + ": " +
                  std::string(reason) + "."};
}

// The caller's name as the file keeps it: 30 characters, blank-padded or cut.
PlayerRecord NewPlayer(std::string_view callerName, std::int32_t today) {
  PlayerRecord record;
  record.setName(callerName);
  record.setLastDate(today);
  return record;
}

// A new file: the header with today's dates and blank topics, and the caller as record 1.
std::optional<StatsFault> WriteFirstContents(platform::LockedFile& file, const PlayerRecord& first,
                                             std::int32_t today) {
  StatsHeader header;
  header.Set(StatsHeader::kFirstPlayed, today);
  header.Set(StatsHeader::kCounterDate, today);
  std::fill_n(&header.bytes[StatsHeader::kRecentTopics], 10 * StatsHeader::kTopicSize, ' ');
  header.Set(StatsHeader::kPlayerCount, 1);
  if (file.WriteAt(1, &header.bytes[1], StatsHeader::kSize) &&
      file.WriteAt(kRecordsStart, first.bytes.data(), PlayerRecord::kSize) && file.Sync()) {
    return std::nullopt;
  }
  const StatsFault fault = CannotWrite("create", file.Error());
  file.Truncate(0);  // an empty file is made afresh by the next run
  return fault;
}

// Reads the header and checks that the file holds every record it promises.
std::optional<StatsFault> ReadHeader(platform::LockedFile& file, std::int64_t size,
                                     StatsHeader& header) {
  if (size >= kRecordsStart && !file.ReadAt(1, &header.bytes[1], StatsHeader::kSize)) {
    return CannotRead(file.Error());
  }
  return CheckStatsHeader(header, size);
}

std::optional<StatsFault> OpenLocked(const std::string& path, bool create,
                                     std::optional<platform::LockedFile>& file) {
  platform::OpenFailure failure;
  file = platform::LockedFile::Open(path, create, failure);
  if (file) return std::nullopt;
  if (failure.notFound && !create) {
    return StatsFault{9, std::string(kFileName) +
                             " has vanished since the start of the session; this run's "
                             "statistics could not be saved."};
  }
  return CannotWrite(create ? "open or create" : "open", failure.reason);
}

// This run's changes since it loaded or last saved.
StatsChanges ChangesOf(const SessionState& session) {
  return {session.currentPlayer, session.statsHeaderAtLoad,
          session.statsHeader,   session.playerAtLoad,
          session.player,        session.unsavedReadings};
}

}  // namespace

std::optional<StatsFault> LoadStatisticsFile(const std::string& path, std::string_view callerName,
                                             std::string_view today, SessionState& session) {
  std::optional<platform::LockedFile> file;
  if (auto fault = OpenLocked(path, true, file)) return fault;
  const std::int32_t todayNumber = DayNumber(today);
  const PlayerRecord key = NewPlayer(callerName, todayNumber);

  std::int64_t size = file->Size();
  if (size < 0) return CannotRead(file->Error());
  if (size == 0) {       // just created, or left empty by a creation that failed
    PlayerRecord first;  // the first caller's record starts with every field 0
    first.setName(callerName);
    if (auto fault = WriteFirstContents(*file, first, todayNumber)) return fault;
    size = kFirstSize;
  }
  StatsHeader header;
  if (auto fault = ReadHeader(*file, size, header)) return fault;

  std::int32_t count = header.Get(StatsHeader::kPlayerCount);
  std::vector<PlayerRecord> players;
  players.reserve(static_cast<std::size_t>(count) + 3);  // room for a new caller's record
  players.resize(static_cast<std::size_t>(count) + 2);
  if (count > 0 && !file->ReadAt(kRecordsStart, players[1].bytes.data(),
                                 static_cast<std::size_t>(count) * PlayerRecord::kSize)) {
    return CannotRead(file->Error());
  }
  std::int32_t found = FindPlayer(players, count, key);
  if (found == 0) {  // a new caller: appended at the end of the file as it is now
    found = count + 1;
    players[found] = key;
    header.Set(StatsHeader::kPlayerCount, found);
    if (!file->WriteAt(RecordOffset(found), key.bytes.data(), PlayerRecord::kSize)) {
      const StatsFault fault = CannotWrite("write", file->Error());
      file->Truncate(size);  // no half record left behind
      return fault;
    }
    // The count follows the record, so the file is whole at every moment.
    if (!file->WriteAt(StatsHeader::kPlayerCount, &header.bytes[StatsHeader::kPlayerCount], 4) ||
        !file->Sync()) {
      return CannotWrite("write", file->Error());
    }
    count = found;
    players.resize(static_cast<std::size_t>(count) + 2);
  }
  file.reset();  // the lock is released here

  session.statsHeaderAtLoad = header;
  CountRun(header, today, todayNumber);
  session.statsHeader = header;
  session.playerCount = count;
  session.currentPlayer = found;
  session.playerAtLoad = players[found];
  session.players = std::move(players);
  session.player = session.playerAtLoad;
  session.player.setTimesIn(AddToCount(session.player.timesIn(), 1));
  session.player.setLastDate(todayNumber);
  session.unsavedReadings = 0;
  return std::nullopt;
}

std::optional<StatsFault> SaveStatisticsFile(const std::string& path, SessionState& session) {
  const StatsChanges changes = ChangesOf(session);
  if (changes.header.bytes == changes.headerBefore.bytes &&
      changes.player.bytes == changes.playerBefore.bytes && changes.readings == 0) {
    return std::nullopt;  // saved already, and nothing new since
  }
  std::optional<platform::LockedFile> file;
  if (auto fault = OpenLocked(path, false, file)) return fault;
  const std::int64_t size = file->Size();
  if (size < 0) return CannotRead(file->Error());
  StatsHeader disk;
  if (size >= kRecordsStart && !file->ReadAt(1, &disk.bytes[1], StatsHeader::kSize)) {
    return CannotRead(file->Error());
  }
  if (auto fault = CheckSaveTarget(disk, size, changes.playerIndex)) return fault;
  PlayerRecord diskPlayer;
  if (!file->ReadAt(RecordOffset(changes.playerIndex), diskPlayer.bytes.data(),
                    PlayerRecord::kSize)) {
    return CannotRead(file->Error());
  }
  StatsWrite write;
  if (auto fault = MergeChanges(disk, diskPlayer, changes, write)) return fault;
  if (!file->WriteAt(1, &write.header.bytes[1], StatsHeader::kSize) ||
      !file->WriteAt(RecordOffset(changes.playerIndex), write.player.bytes.data(),
                     PlayerRecord::kSize) ||
      !file->Sync()) {
    return CannotWrite("write", file->Error());
  }
  // Saved: a second save in the same run adds nothing more.
  session.statsHeaderAtLoad = session.statsHeader;
  session.playerAtLoad = session.player;
  session.unsavedReadings = 0;
  return std::nullopt;
}

void LoadStatistics(door::DoorState& door, SessionState& session) {
  const std::string path = door::FindFile(kFileName);
  if (auto fault = LoadStatisticsFile(path, door.CallerName, door.io.DateText(), session)) {
    door::ErrorReport(door, fault->code, fault->message);
  }
}

void SaveStatistics(door::DoorState& door, SessionState& session) {
  // A file that failed once is reported once: the end it causes saves nothing more.
  if (session.statsUnusable) return;
  const std::string path = door::FindFile(kFileName);
  if (auto fault = SaveStatisticsFile(path, session)) {
    session.statsUnusable = true;
    door::ErrorReport(door, fault->code, fault->message);
  }
}

}  // namespace reading
