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

constexpr std::string_view kFileName = "AUGURY.STS";
constexpr std::int64_t kRecordsStart = 557;
constexpr std::int64_t kFirstSize = kRecordsStart + PlayerRecord::kSize;  // 601
// More callers than any board has ever had; a count beyond it is damage.
constexpr std::int32_t kMaxPlayers = 10'000'000;

// The records are read straight into the vector's storage.
static_assert(sizeof(PlayerRecord) == PlayerRecord::kSize);
static_assert(std::is_trivially_copyable_v<PlayerRecord>);

std::int64_t RecordOffset(std::int32_t index) {
  return kRecordsStart + std::int64_t{PlayerRecord::kSize} * (index - 1);
}

StatsFault Damaged(std::string_view what) {
  return {9, std::string(kFileName) + " is damaged: " + std::string(what) +
                 ". It was left as it is; move it aside to start a new one."};
}

StatsFault CannotRead(std::string_view reason) {
  return {9, "Cannot read " + std::string(kFileName) + ": " + std::string(reason) + "."};
}

StatsFault CannotWrite(std::string_view action, std::string_view reason) {
  return {10, "Cannot " + std::string(action) + " " + std::string(kFileName) + ": " +
                  std::string(reason) + "."};
}

unsigned char FoldCase(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// The caller's name as the file keeps it: 30 characters, blank-padded or cut.
PlayerRecord NewPlayer(std::string_view callerName, std::int32_t today) {
  PlayerRecord record;
  record.setName(callerName);
  record.setLastDate(today);
  return record;
}

// The first record whose name equals the key's, a-z counting as A-Z; 0 when none.
std::int32_t FindPlayer(const std::vector<PlayerRecord>& players, std::int32_t count,
                        const PlayerRecord& key) {
  unsigned char folded[PlayerRecord::kNameSize];
  for (int i = 0; i < PlayerRecord::kNameSize; ++i) folded[i] = FoldCase(key.bytes[i]);
  for (std::int32_t k = 1; k <= count; ++k) {
    const unsigned char* name = players[k].bytes.data();
    int i = 0;
    while (i < PlayerRecord::kNameSize && FoldCase(name[i]) == folded[i]) ++i;
    if (i == PlayerRecord::kNameSize) return k;
  }
  return 0;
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
  if (size < kRecordsStart) {
    return Damaged("it is " + std::to_string(size) + " bytes long, too short for its header");
  }
  if (!file.ReadAt(1, &header.bytes[1], StatsHeader::kSize)) return CannotRead(file.Error());
  const std::int32_t count = header.Get(StatsHeader::kPlayerCount);
  if (count < 0 || count > kMaxPlayers) {
    return Damaged("its player count " + std::to_string(count) + " is impossible");
  }
  const std::int64_t needed = RecordOffset(count + 1);
  if (size < needed) {
    return Damaged(std::to_string(count) + " players need " + std::to_string(needed) +
                   " bytes but the file has " + std::to_string(size));
  }
  return std::nullopt;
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

// Counts the run in the header as it was read: the daily counter and timesInvoked.
void CountRun(StatsHeader& header, std::string_view today, std::int32_t todayNumber) {
  if (DateText(header.Get(StatsHeader::kCounterDate)) != today) {
    header.Set(StatsHeader::kTimesToday, 1);
    header.Set(StatsHeader::kCounterDate, todayNumber);
  } else {
    header.Add(StatsHeader::kTimesToday, 1);
  }
  header.Add(StatsHeader::kTimesInvoked, 1);
}

std::int32_t Difference(std::int32_t now, std::int32_t before) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                   static_cast<std::uint32_t>(before));
}

// The header on disk plus what this run changed since it loaded.
StatsHeader MergeRun(const StatsHeader& disk, const StatsHeader& atLoad, const StatsHeader& live) {
  StatsHeader merged = disk;
  const auto addChange = [&](int offset) {
    merged.Add(offset, Difference(live.Get(offset), atLoad.Get(offset)));
  };
  addChange(StatsHeader::kTimesInvoked);
  addChange(StatsHeader::kQuestionsAsked);
  addChange(StatsHeader::kScoreSum);
  for (int n = 0; n < 5; ++n) addChange(StatsHeader::kLayoutTotals + 4 * n);
  for (int n = 0; n < 12; ++n) addChange(StatsHeader::kSignifierTotals + 4 * n);
  for (int n = 0; n < 14; ++n) addChange(StatsHeader::kSentenceTotals + 4 * n);

  // The run counts on the day it started; a day already over on disk is left alone.
  const std::int32_t starts =
      Difference(live.Get(StatsHeader::kTimesInvoked), atLoad.Get(StatsHeader::kTimesInvoked));
  const std::int32_t runDay = live.Get(StatsHeader::kCounterDate);
  const std::int32_t diskDay = disk.Get(StatsHeader::kCounterDate);
  if (starts > 0) {
    if (DateText(diskDay) == DateText(runDay)) {
      merged.Add(StatsHeader::kTimesToday, starts);
    } else if (diskDay < runDay || diskDay <= 0) {
      merged.Set(StatsHeader::kCounterDate, runDay);
      merged.Set(StatsHeader::kTimesToday, starts);
    }
  }

  const std::int64_t asked = merged.Get(StatsHeader::kQuestionsAsked);
  if (asked != 0) {
    merged.Set(StatsHeader::kScoreAverage,
               static_cast<std::int32_t>(merged.Get(StatsHeader::kScoreSum) / asked));
  }

  // This run's topics are the newest entries of its ring, one per question.
  const std::int32_t questions =
      Difference(live.Get(StatsHeader::kQuestionsAsked), atLoad.Get(StatsHeader::kQuestionsAsked));
  const int fresh = static_cast<int>(std::clamp<std::int32_t>(questions, 0, 10));
  const int topicBytes = StatsHeader::kTopicSize;
  unsigned char* ring = &merged.bytes[StatsHeader::kRecentTopics];
  std::memmove(ring + fresh * topicBytes, &disk.bytes[StatsHeader::kRecentTopics],
               (10 - fresh) * topicBytes);
  std::memcpy(ring, &live.bytes[StatsHeader::kRecentTopics], fresh * topicBytes);
  return merged;
}

// The caller's record on disk plus what this run changed since it loaded.
PlayerRecord MergePlayer(const PlayerRecord& disk, const PlayerRecord& atLoad,
                         const PlayerRecord& live) {
  PlayerRecord merged = disk;
  merged.setTimesIn(static_cast<std::int32_t>(
      static_cast<std::uint32_t>(disk.timesIn()) +
      static_cast<std::uint32_t>(Difference(live.timesIn(), atLoad.timesIn()))));
  merged.setTotalQuestions(static_cast<std::int32_t>(
      static_cast<std::uint32_t>(disk.totalQuestions()) +
      static_cast<std::uint32_t>(Difference(live.totalQuestions(), atLoad.totalQuestions()))));
  merged.setLastDate(live.lastDate());
  merged.setHelpSeen(live.helpSeen());
  return merged;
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
  session.player.setTimesIn(session.player.timesIn() + 1);
  session.player.setLastDate(todayNumber);
  return std::nullopt;
}

std::optional<StatsFault> SaveStatisticsFile(const std::string& path, SessionState& session) {
  std::optional<platform::LockedFile> file;
  if (auto fault = OpenLocked(path, false, file)) return fault;
  const std::int64_t size = file->Size();
  if (size < 0) return CannotRead(file->Error());
  StatsHeader disk;
  if (auto fault = ReadHeader(*file, size, disk)) return fault;
  const std::int32_t index = session.currentPlayer;
  if (index < 1 || index > disk.Get(StatsHeader::kPlayerCount)) {
    return Damaged("it no longer holds the caller's record " + std::to_string(index));
  }
  PlayerRecord diskPlayer;
  if (!file->ReadAt(RecordOffset(index), diskPlayer.bytes.data(), PlayerRecord::kSize)) {
    return CannotRead(file->Error());
  }
  if (!std::equal(diskPlayer.bytes.begin(), diskPlayer.bytes.begin() + PlayerRecord::kNameSize,
                  session.playerAtLoad.bytes.begin())) {
    return Damaged("record " + std::to_string(index) + " no longer holds the caller's name");
  }

  const StatsHeader header = MergeRun(disk, session.statsHeaderAtLoad, session.statsHeader);
  const PlayerRecord player = MergePlayer(diskPlayer, session.playerAtLoad, session.player);
  if (!file->WriteAt(1, &header.bytes[1], StatsHeader::kSize) ||
      !file->WriteAt(RecordOffset(index), player.bytes.data(), PlayerRecord::kSize) ||
      !file->Sync()) {
    return CannotWrite("write", file->Error());
  }
  // Saved: a second save in the same run adds nothing more.
  session.statsHeaderAtLoad = session.statsHeader;
  session.playerAtLoad = session.player;
  return std::nullopt;
}

void LoadStatistics(door::DoorState& door, SessionState& session) {
  const std::string path = door::FindFile(kFileName);
  if (auto fault = LoadStatisticsFile(path, door.CallerName, door.io.DateText(), session)) {
    door::ErrorReport(door, fault->code, fault->message);
  }
}

void SaveStatistics(door::DoorState& door, SessionState& session) {
  const std::string path = door::FindFile(kFileName);
  if (auto fault = SaveStatisticsFile(path, session)) {
    door::ErrorReport(door, fault->code, fault->message);
  }
}

}  // namespace reading
