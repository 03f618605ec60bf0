#include "reading/stats_image.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "reading/calendar.h"

namespace reading {

namespace {

StatsFault Damaged(std::string_view what) {
  return {9, std::string(kStatsFileName) + " is damaged: " + std::string(what) +
                 ". It was left as it is; move it aside to start a new one."};
}

unsigned char FoldCase(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

std::int64_t Increase(std::int32_t now, std::int32_t before) {
  return std::int64_t{now} - before;
}

// The header on disk plus what the run changed since it loaded.
StatsHeader MergeHeader(const StatsHeader& disk, const StatsChanges& run) {
  const StatsHeader& before = run.headerBefore;
  const StatsHeader& live = run.header;
  StatsHeader merged = disk;
  const auto raise = [&](int offset) {
    merged.Count(offset, Increase(live.Get(offset), before.Get(offset)));
  };
  raise(StatsHeader::kTimesInvoked);
  raise(StatsHeader::kQuestionsAsked);
  for (int n = 0; n < 5; ++n) raise(StatsHeader::kLayoutTotals + 4 * n);
  for (int n = 0; n < 12; ++n) raise(StatsHeader::kSignifierTotals + 4 * n);
  for (int n = 0; n < 14; ++n) raise(StatsHeader::kSentenceTotals + 4 * n);

  // The sum stays within what the counted questions can give, and the average
  // follows it when the run asked questions.
  const std::int32_t asked = merged.Get(StatsHeader::kQuestionsAsked);
  const std::int64_t scores =
      Increase(live.Get(StatsHeader::kScoreSum), before.Get(StatsHeader::kScoreSum));
  if (scores != 0) merged.AddScores(scores);
  const bool questionsAsked = Increase(live.Get(StatsHeader::kQuestionsAsked),
                                       before.Get(StatsHeader::kQuestionsAsked)) != 0;
  if (asked > 0 && (scores != 0 || questionsAsked)) merged.SetScoreAverage();

  // The run counts on the day it started; a day already over on disk is left alone.
  const std::int64_t starts =
      Increase(live.Get(StatsHeader::kTimesInvoked), before.Get(StatsHeader::kTimesInvoked));
  const std::int32_t runDay = live.Get(StatsHeader::kCounterDate);
  const std::int32_t diskDay = disk.Get(StatsHeader::kCounterDate);
  if (starts > 0) {
    if (DateText(diskDay) == DateText(runDay)) {
      merged.Count(StatsHeader::kTimesToday, starts);
    } else if (diskDay < runDay || diskDay <= 0) {
      merged.Set(StatsHeader::kCounterDate, runDay);
      merged.Set(StatsHeader::kTimesToday, AddToCount(0, starts));
    }
  }

  // This run's topics are the newest entries of its ring, one per reading.
  const int fresh = static_cast<int>(std::clamp<std::int32_t>(run.readings, 0, 10));
  const int topicBytes = StatsHeader::kTopicSize;
  unsigned char* ring = &merged.bytes[StatsHeader::kRecentTopics];
  std::memmove(ring + fresh * topicBytes, &disk.bytes[StatsHeader::kRecentTopics],
               (10 - fresh) * topicBytes);
  std::memcpy(ring, &live.bytes[StatsHeader::kRecentTopics], fresh * topicBytes);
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

StatsHeader HeaderAt(std::string_view bytes) {
  StatsHeader header;
  std::memcpy(&header.bytes[1], bytes.data() + 1, StatsHeader::kSize);
  return header;
}

PlayerRecord RecordAt(std::string_view bytes, std::int32_t index) {
  PlayerRecord record;
  std::memcpy(record.bytes.data(), bytes.data() + StatsRecordOffset(index), PlayerRecord::kSize);
  return record;
}

}  // namespace

std::int64_t StatsRecordOffset(std::int32_t index) {
  return kStatsRecordsStart + std::int64_t{PlayerRecord::kSize} * (index - 1);
}

std::optional<StatsFault> CheckStatsHeader(const StatsHeader& header, std::int64_t fileSize) {
  if (fileSize < kStatsRecordsStart) {
    return Damaged("it is " + std::to_string(fileSize) + " bytes long, too short for its header");
  }
  const std::int32_t count = header.Get(StatsHeader::kPlayerCount);
  if (count < 0 || count > kMaxPlayers) {
    return Damaged("its player count " + std::to_string(count) + " is impossible");
  }
  const std::int64_t needed = StatsRecordOffset(count + 1);
  if (fileSize < needed) {
    return Damaged(std::to_string(count) + " players need " + std::to_string(needed) +
                   " bytes but the file has " + std::to_string(fileSize));
  }
  return std::nullopt;
}

door::Parsed<StatsContents, StatsFault> ParseStatsFile(std::string_view bytes) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  StatsHeader header;
  if (size >= kStatsRecordsStart) header = HeaderAt(bytes);
  if (auto fault = CheckStatsHeader(header, size)) return {.fault = std::move(*fault)};
  const std::int32_t count = header.Get(StatsHeader::kPlayerCount);
  door::Parsed<StatsContents, StatsFault> parsed;
  StatsContents& contents = parsed.value;
  contents.header = header;
  contents.players.assign(static_cast<std::size_t>(count) + 1, PlayerRecord{});
  for (std::int32_t k = 1; k <= count; ++k) contents.players[k] = RecordAt(bytes, k);
  return parsed;
}

std::int32_t FindPlayer(const std::vector<PlayerRecord>& players, std::int32_t count,
                        const PlayerRecord& key) {
  unsigned char folded[PlayerRecord::kNameSize];
  for (int i = 0; i < PlayerRecord::kNameSize; ++i) folded[i] = FoldCase(key.bytes[i]);
  count = std::min<std::int32_t>(count, static_cast<std::int32_t>(players.size()) - 1);
  for (std::int32_t k = 1; k <= count; ++k) {
    const unsigned char* name = players[k].bytes.data();
    int i = 0;
    while (i < PlayerRecord::kNameSize && FoldCase(name[i]) == folded[i]) ++i;
    if (i == PlayerRecord::kNameSize) return k;
  }
  return 0;
}

void CountRun(StatsHeader& header, std::string_view today, std::int32_t todayNumber) {
  if (DateText(header.Get(StatsHeader::kCounterDate)) != today) {
    header.Set(StatsHeader::kTimesToday, 1);
    header.Set(StatsHeader::kCounterDate, todayNumber);
  } else {
    header.Count(StatsHeader::kTimesToday, 1);
  }
  header.Count(StatsHeader::kTimesInvoked, 1);
}

std::optional<StatsFault> CheckSaveTarget(const StatsHeader& disk, std::int64_t fileSize,
                                          std::int32_t playerIndex) {
  if (auto fault = CheckStatsHeader(disk, fileSize)) return fault;
  if (playerIndex < 1 || playerIndex > disk.Get(StatsHeader::kPlayerCount)) {
    return Damaged("it no longer holds the caller's record " + std::to_string(playerIndex));
  }
  return std::nullopt;
}

std::optional<StatsFault> MergeChanges(const StatsHeader& disk, const PlayerRecord& diskPlayer,
                                       const StatsChanges& changes, StatsWrite& write) {
  if (!std::equal(diskPlayer.bytes.begin(), diskPlayer.bytes.begin() + PlayerRecord::kNameSize,
                  changes.playerBefore.bytes.begin())) {
    return Damaged("record " + std::to_string(changes.playerIndex) +
                   " no longer holds the caller's name");
  }
  write.header = MergeHeader(disk, changes);
  write.player = MergePlayer(diskPlayer, changes);
  return std::nullopt;
}

std::optional<StatsFault> MergeChangesIntoFile(std::string& bytes, const StatsChanges& changes) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  StatsHeader disk;
  if (size >= kStatsRecordsStart) disk = HeaderAt(bytes);
  if (auto fault = CheckSaveTarget(disk, size, changes.playerIndex)) return fault;
  StatsWrite write;
  if (auto fault = MergeChanges(disk, RecordAt(bytes, changes.playerIndex), changes, write)) {
    return fault;
  }
  std::memcpy(bytes.data() + 1, &write.header.bytes[1], StatsHeader::kSize);
  std::memcpy(bytes.data() + StatsRecordOffset(changes.playerIndex), write.player.bytes.data(),
              PlayerRecord::kSize);
  return std::nullopt;
}

}  // namespace reading
