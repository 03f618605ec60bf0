#include "reading/stats_image.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "reading/calendar.h"

namespace reading {

namespace {

StatsFault Damaged(std::string_view what) {
  return {ProgramError::DataFileFault,
          std::string(kStatsFileName) + " is damaged: " + std::string(what) +
              ". It was left as it is; move it aside to start a new one."};
}

StatsFault CannotRead(std::string_view reason) {
  return {ProgramError::DataFileFault,
          "Cannot read " + std::string(kStatsFileName) + ": " + std::string(reason) + "."};
}

StatsFault CannotWrite(std::string_view action, std::string_view reason) {
  return {ProgramError::StatsNotWritable, "Cannot " + std::string(action) + " " +
                                              std::string(kStatsFileName) + ": " +
                                              std::string(reason) + "."};
}

std::int64_t Increase(std::int32_t now, std::int32_t before) {
  return std::int64_t{now} - before;
}

// The header on disk plus what the run changed since it loaded.
StatsHeader MergeHeader(const StatsHeader& disk, const StatsChanges& run) {
  const StatsHeader& before = run.headerBefore;
  const StatsHeader& live = run.header;
  StatsHeader merged = disk;
  for (int i = 0; i < kRisingCounterCount; ++i) {
    std::int32_t& count = RisingCounter(merged, i);
    count = AddToCount(count, Increase(RisingCounter(live, i), RisingCounter(before, i)));
  }

  // The sum stays within what the counted questions can give, and the average
  // follows it when the run asked questions.
  const std::int64_t scores = Increase(live.scoreSum, before.scoreSum);
  if (scores != 0) merged.AddScores(scores);
  const bool questionsAsked = Increase(live.questionsAsked, before.questionsAsked) != 0;
  if (merged.questionsAsked > 0 && (scores != 0 || questionsAsked)) merged.SetScoreAverage();

  // The run counts on the day it started; a day already over on disk is left alone.
  const std::int64_t starts = Increase(live.timesInvoked, before.timesInvoked);
  if (starts > 0) {
    if (DateText(disk.counterDate) == DateText(live.counterDate)) {
      merged.timesToday = AddToCount(merged.timesToday, starts);
    } else if (disk.counterDate < live.counterDate || disk.counterDate <= 0) {
      merged.counterDate = live.counterDate;
      merged.timesToday = AddToCount(0, starts);
    }
  }

  // This run's topics are the newest entries of its ring, one per reading.
  const auto fresh = static_cast<std::size_t>(std::clamp<std::int32_t>(run.readings, 0, 10));
  std::copy(disk.recentTopics.begin(), disk.recentTopics.end() - static_cast<long>(fresh),
            merged.recentTopics.begin() + static_cast<long>(fresh));
  std::copy_n(live.recentTopics.begin(), fresh, merged.recentTopics.begin());
  return merged;
}

// The caller's record on disk plus what the run changed since it loaded.
PlayerRecord MergePlayer(const PlayerRecord& disk, const StatsChanges& run) {
  PlayerRecord merged = disk;
  merged.setTimesIn(
      AddToCount(disk.timesIn(), Increase(run.player.timesIn(), run.playerBefore.timesIn())));
  merged.setTotalQuestions(
      AddToCount(disk.totalQuestions(),
                 Increase(run.player.totalQuestions(), run.playerBefore.totalQuestions())));
  merged.setLastDate(run.player.lastDate());
  merged.setHelpSeen(run.player.helpSeen());
  return merged;
}

// A new file: the header with today's dates and blank topics, and the caller as record 1.
std::optional<StatsFault> WriteFirstContents(StatsStore& store, std::string_view callerName,
                                             std::int32_t today) {
  StatsHeader header;
  header.firstPlayed = today;
  header.counterDate = today;
  header.recentTopics.fill(RecentTopic::Unused());
  header.playerCount = 1;
  PlayerRecord first;  // the first caller's record starts with every field 0
  first.setName(callerName);
  const HeaderBytes headerBytes = EncodeHeader(header);
  const RecordBytes recordBytes = EncodeRecord(first);
  if (store.WriteAt(kHeaderOffset, headerBytes.data(), headerBytes.size()) &&
      store.WriteAt(RecordOffset(1), recordBytes.data(), recordBytes.size()) && store.Sync()) {
    return std::nullopt;
  }
  const StatsFault fault = CannotWrite("create", store.Error());
  store.Truncate(0);  // an empty file is made afresh by the next run
  return fault;
}

// Reads the header when the file is long enough to hold one; checks it.
std::optional<StatsFault> ReadHeaderOf(StatsStore& store, std::int64_t size, StatsHeader& header) {
  HeaderBytes bytes{};
  if (size >= kRecordsOffset) {
    if (!store.ReadAt(kHeaderOffset, bytes.data(), bytes.size())) return CannotRead(store.Error());
    header = DecodeHeader(bytes.data());
  }
  return CheckStatsHeader(header, size);
}

// A new caller's record appended at the end of the file as it is now.
std::optional<StatsFault> AppendPlayer(StatsStore& store, std::int64_t size, StatsHeader& header,
                                       const PlayerRecord& record) {
  const std::int32_t index = header.playerCount + 1;
  const RecordBytes recordBytes = EncodeRecord(record);
  if (!store.WriteAt(RecordOffset(index), recordBytes.data(), recordBytes.size())) {
    const StatsFault fault = CannotWrite("write", store.Error());
    store.Truncate(size);  // no half record left behind
    return fault;
  }
  // The count follows the record, so the file is whole at every moment.
  header.playerCount = index;
  const HeaderBytes headerBytes = EncodeHeader(header);
  if (!store.WriteAt(kHeaderOffset, headerBytes.data(), headerBytes.size()) || !store.Sync()) {
    return CannotWrite("write", store.Error());
  }
  return std::nullopt;
}

// The save's checks on what it reads before the caller's record: the header's
// damage checks, and that the file still holds a record at the caller's index.
std::optional<StatsFault> CheckSaveTarget(const StatsHeader& disk, std::int64_t fileSize,
                                          std::int32_t playerIndex) {
  if (auto fault = CheckStatsHeader(disk, fileSize)) return fault;
  if (playerIndex < 1 || playerIndex > disk.playerCount) {
    return Damaged("it no longer holds the caller's record " + std::to_string(playerIndex));
  }
  return std::nullopt;
}

// What a save writes: the header and the caller's record.
struct StatsWrite {
  StatsHeader header;
  PlayerRecord player;
};

// The run's changes added to the header and record on disk; a fault when the
// record at the caller's index holds another name.
std::optional<StatsFault> MergeChanges(const StatsHeader& disk, const PlayerRecord& diskPlayer,
                                       const StatsChanges& changes, StatsWrite& write) {
  if (diskPlayer.nameView() != changes.playerBefore.nameView()) {
    return Damaged("record " + std::to_string(changes.playerIndex) +
                   " no longer holds the caller's name");
  }
  write.header = MergeHeader(disk, changes);
  write.player = MergePlayer(diskPlayer, changes);
  return std::nullopt;
}

}  // namespace

bool BytesStore::ReadAt(std::int64_t offset, void* data, std::size_t size) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) + size > bytes.size()) return false;
  std::memcpy(data, bytes.data() + offset, size);
  return true;
}

bool BytesStore::WriteAt(std::int64_t offset, const void* data, std::size_t size) {
  if (offset < 0) return false;
  const auto end = static_cast<std::size_t>(offset) + size;
  if (end > bytes.size()) bytes.resize(end, '\0');
  std::memcpy(bytes.data() + offset, data, size);
  return true;
}

bool BytesStore::Truncate(std::int64_t size) {
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return true;
}

std::optional<StatsFault> CheckStatsHeader(const StatsHeader& header, std::int64_t fileSize) {
  if (fileSize < kRecordsOffset) {
    return Damaged("it is " + std::to_string(fileSize) + " bytes long, too short for its header");
  }
  const std::int32_t count = header.playerCount;
  if (count < 0 || count > kMaxPlayers) {
    return Damaged("its player count " + std::to_string(count) + " is impossible");
  }
  const std::int64_t needed = RecordOffset(std::int64_t{count} + 1);
  if (fileSize < needed) {
    return Damaged(std::to_string(count) + " players need " + std::to_string(needed) +
                   " bytes but the file has " + std::to_string(fileSize));
  }
  return std::nullopt;
}

door::Parsed<StatsHeader, StatsFault> ReadStatsHeader(StatsStore& store) {
  door::Parsed<StatsHeader, StatsFault> parsed;
  const std::int64_t size = store.Size();
  if (size < 0) {
    parsed.fault = CannotRead(store.Error());
  } else if (auto fault = ReadHeaderOf(store, size, parsed.value)) {
    parsed.fault = std::move(*fault);
  }
  return parsed;
}

std::optional<StatsFault> ReadPlayers(StatsStore& store, std::int32_t first, std::int32_t count,
                                      std::vector<PlayerRecord>& records) {
  records.clear();
  if (count <= 0) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kRecordSize);
  if (!store.ReadAt(RecordOffset(first), bytes.data(), bytes.size())) {
    return CannotRead(store.Error());
  }
  records.reserve(static_cast<std::size_t>(count));
  for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
    records.push_back(DecodeRecord(&bytes[at]));
  }
  return std::nullopt;
}

door::Parsed<std::int32_t, StatsFault> FindPlayer(StatsStore& store, std::int32_t count,
                                                  std::string_view callerName) {
  const CallerKey key(callerName);
  door::Parsed<std::int32_t, StatsFault> found;
  std::vector<unsigned char> block(static_cast<std::size_t>(std::min(kSearchBlock, count)) *
                                   kRecordSize);
  for (std::int32_t first = 1; first <= count; first += kSearchBlock) {
    const std::int32_t records = std::min(kSearchBlock, count - first + 1);
    const std::size_t size = static_cast<std::size_t>(records) * kRecordSize;
    if (!store.ReadAt(RecordOffset(first), block.data(), size)) {
      found.fault = CannotRead(store.Error());
      return found;
    }
    for (std::int32_t k = 0; k < records; ++k) {
      if (key.Matches(&block[static_cast<std::size_t>(k) * kRecordSize])) {
        found.value = first + k;
        return found;
      }
    }
  }
  return found;
}

door::Parsed<LoadedStats, StatsFault> LoadStats(StatsStore& store, std::string_view callerName,
                                                std::int32_t todayNumber) {
  door::Parsed<LoadedStats, StatsFault> result;
  LoadedStats& loaded = result.value;
  const auto fail = [&](StatsFault fault) {
    result.fault = std::move(fault);
    return result;
  };
  std::int64_t size = store.Size();
  if (size < 0) return fail(CannotRead(store.Error()));
  if (size == 0) {  // just created, or left empty by a creation that failed
    if (auto fault = WriteFirstContents(store, callerName, todayNumber)) return fail(*fault);
    size = RecordOffset(2);
  }
  if (auto fault = ReadHeaderOf(store, size, loaded.header)) return fail(*fault);

  const auto found = FindPlayer(store, loaded.header.playerCount, callerName);
  if (!found.ok()) return fail(found.fault);
  loaded.playerIndex = found.value;
  if (loaded.playerIndex == 0) {  // a new caller
    loaded.player.setName(callerName);
    loaded.player.setLastDate(todayNumber);
    if (auto fault = AppendPlayer(store, size, loaded.header, loaded.player)) return fail(*fault);
    loaded.playerIndex = loaded.header.playerCount;
    return result;
  }
  std::vector<PlayerRecord> record;
  if (auto fault = ReadPlayers(store, loaded.playerIndex, 1, record)) return fail(*fault);
  loaded.player = record.front();
  return result;
}

void CountRun(StatsHeader& header, std::string_view today, std::int32_t todayNumber) {
  if (DateText(header.counterDate) != today) {
    header.timesToday = 1;
    header.counterDate = todayNumber;
  } else {
    header.timesToday = AddToCount(header.timesToday, 1);
  }
  header.timesInvoked = AddToCount(header.timesInvoked, 1);
}

std::optional<StatsFault> SaveStats(StatsStore& store, const StatsChanges& changes) {
  const std::int64_t size = store.Size();
  if (size < 0) return CannotRead(store.Error());
  StatsHeader disk;
  HeaderBytes headerBytes{};
  if (size >= kRecordsOffset) {
    if (!store.ReadAt(kHeaderOffset, headerBytes.data(), headerBytes.size())) {
      return CannotRead(store.Error());
    }
    disk = DecodeHeader(headerBytes.data());
  }
  if (auto fault = CheckSaveTarget(disk, size, changes.playerIndex)) return fault;
  std::vector<PlayerRecord> diskPlayer;
  if (auto fault = ReadPlayers(store, changes.playerIndex, 1, diskPlayer)) return fault;
  StatsWrite write;
  if (auto fault = MergeChanges(disk, diskPlayer.front(), changes, write)) return fault;
  headerBytes = EncodeHeader(write.header);
  const RecordBytes recordBytes = EncodeRecord(write.player);
  if (!store.WriteAt(kHeaderOffset, headerBytes.data(), headerBytes.size()) ||
      !store.WriteAt(RecordOffset(changes.playerIndex), recordBytes.data(), recordBytes.size()) ||
      !store.Sync()) {
    return CannotWrite("write", store.Error());
  }
  return std::nullopt;
}

door::Parsed<StatsContents, StatsFault> ParseStatsFile(std::string_view bytes) {
  BytesStore store{std::string(bytes)};
  door::Parsed<StatsContents, StatsFault> parsed;
  const auto header = ReadStatsHeader(store);
  if (!header.ok()) {
    parsed.fault = header.fault;
    return parsed;
  }
  parsed.value.header = header.value;
  std::vector<PlayerRecord> records;
  if (auto fault = ReadPlayers(store, 1, header.value.playerCount, records)) {
    parsed.fault = std::move(*fault);
    return parsed;
  }
  parsed.value.players.reserve(records.size() + 1);
  parsed.value.players.emplace_back();
  parsed.value.players.insert(parsed.value.players.end(), records.begin(), records.end());
  return parsed;
}

std::string StatsFileBytes(const StatsHeader& header, const std::vector<PlayerRecord>& records) {
  BytesStore store(std::string(1, '\0'));
  const HeaderBytes headerBytes = EncodeHeader(header);
  store.WriteAt(kHeaderOffset, headerBytes.data(), headerBytes.size());
  for (std::size_t k = 0; k < records.size(); ++k) {
    const RecordBytes recordBytes = EncodeRecord(records[k]);
    store.WriteAt(RecordOffset(static_cast<std::int64_t>(k) + 1), recordBytes.data(),
                  recordBytes.size());
  }
  return std::move(store.bytes);
}

}  // namespace reading
