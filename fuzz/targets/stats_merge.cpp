// A save's merge into the statistics file (SaveStats, the door's own step) on
// bytes in memory. The input gives a file, one run's changes to a caller's record
// and header counters, and damage done to the file since the run loaded it.
// A merge with no changes into the file as loaded gives back the bytes, but
// for counts that wrapped before, which come back full. A damaged file, a
// record gone or holding another name is refused and left as it is.
// Otherwise only the header and the caller's record change, the file still
// reads, and every count (run, question, layout, signifier and answer totals,
// visits and questions of the caller) never goes down and never turns
// negative, rising by the run's increase up to 2147483647; the score sum stays
// within what the questions can give, and the average follows them when they
// change.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "reading/stats_image.h"

namespace {

using reading::PlayerRecord;
using reading::StatsHeader;

// A count on disk raised by a run's increase: never lower, never negative.
void CheckCount(std::int32_t disk, std::int32_t merged, std::int64_t increase) {
  FUZZ_CHECK(merged >= 0);
  if (disk < 0) return;  // only a count that wrapped before is negative: it counts as full
  FUZZ_CHECK(merged >= disk);
  const std::int64_t expected = increase > 0 ? disk + increase : disk;
  FUZZ_CHECK(merged == std::min<std::int64_t>(expected, reading::kCountLimit));
}

// A count that wrapped before (negative) made full, as any save leaves it.
std::int32_t Mended(std::int32_t count) {
  return count < 0 ? reading::kCountLimit : count;
}

// The file with its wrapped counts and the caller's made full: what a merge
// of nothing gives back.
std::string Mended(const std::string& bytes, std::int32_t index) {
  reading::StatsContents contents = reading::ParseStatsFile(bytes).value;
  for (int i = 0; i < reading::kRisingCounterCount; ++i) {
    RisingCounter(contents.header, i) = Mended(RisingCounter(contents.header, i));
  }
  PlayerRecord& player = contents.players.at(static_cast<std::size_t>(index));
  player.setTimesIn(Mended(player.timesIn()));
  player.setTotalQuestions(Mended(player.totalQuestions()));
  reading::BytesStore store(bytes);
  const reading::HeaderBytes header = reading::EncodeHeader(contents.header);
  const reading::RecordBytes record = reading::EncodeRecord(player);
  store.WriteAt(reading::kHeaderOffset, header.data(), header.size());
  store.WriteAt(reading::RecordOffset(index), record.data(), record.size());
  return store.bytes;
}

bool IsParsed(const std::string& bytes, reading::StatsContents& contents) {
  auto parsed = reading::ParseStatsFile(bytes);
  contents = std::move(parsed.value);
  return parsed.ok();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto pick = input.ConsumeIntegral<std::uint16_t>();
  const bool changed = input.ConsumeBool();
  std::vector<std::pair<int, std::int32_t>> headerChanges;
  std::int32_t timesIn = 0;
  std::int32_t questions = 0;
  std::int32_t readings = 0;
  if (changed) {
    // Counter -1 stands for the score sum, the others are the rising counters.
    for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; --n) {
      const int counter = input.ConsumeBool()
                              ? -1
                              : input.ConsumeIntegralInRange(0, reading::kRisingCounterCount - 1);
      headerChanges.emplace_back(counter, input.ConsumeIntegral<std::int32_t>());
    }
    timesIn = input.ConsumeIntegral<std::int32_t>();
    questions = input.ConsumeIntegral<std::int32_t>();
    readings = input.ConsumeIntegralInRange(0, 12);
  }
  const int damage = input.ConsumeIntegralInRange(0, 3);
  const auto damageAt = input.ConsumeIntegral<std::uint32_t>();
  const auto damageByte = input.ConsumeIntegral<std::uint8_t>();
  const std::string file = input.ConsumeRemainingBytesAsString();

  reading::StatsContents loaded;
  const bool fileReads = IsParsed(file, loaded);
  const std::int32_t count = fileReads ? loaded.header.playerCount : 0;
  reading::StatsChanges changes;
  changes.playerIndex = static_cast<std::int32_t>(pick % (count + 2));  // 0..count+1
  if (fileReads) changes.headerBefore = loaded.header;
  if (changes.playerIndex >= 1 && changes.playerIndex <= count) {
    changes.playerBefore = loaded.players[static_cast<std::size_t>(changes.playerIndex)];
  }
  changes.header = changes.headerBefore;
  changes.player = changes.playerBefore;
  for (const auto& [counter, value] : headerChanges) {
    (counter < 0 ? changes.header.scoreSum : RisingCounter(changes.header, counter)) = value;
  }
  if (changed) {
    changes.player.setTimesIn(timesIn);
    changes.player.setTotalQuestions(questions);
    changes.readings = readings;
  }

  // What another run or a damaged disk did to the file since.
  std::string target = file;
  if (damage == 1) {
    target.resize(std::min<std::size_t>(target.size(), damageAt % (target.size() + 1)));
  } else if (damage == 2 && !target.empty()) {
    target[damageAt % target.size()] = static_cast<char>(damageByte);
  } else if (damage == 3) {
    target.append(damageAt % 100, static_cast<char>(damageByte));
  }

  reading::BytesStore store(target);
  const auto fault = reading::SaveStats(store, changes);
  const std::string& merged = store.bytes;
  reading::StatsContents disk;
  const bool targetReads = IsParsed(target, disk);
  const std::int32_t diskCount = targetReads ? disk.header.playerCount : 0;
  const bool recordThere = changes.playerIndex >= 1 && changes.playerIndex <= diskCount;
  const PlayerRecord diskPlayer =
      recordThere ? disk.players[static_cast<std::size_t>(changes.playerIndex)] : PlayerRecord{};
  const bool sameName = recordThere && diskPlayer.name() == changes.playerBefore.name();
  if (fault) {
    FUZZ_CHECK(fault->error == reading::ProgramError::DataFileFault && !fault->message.empty());
    FUZZ_CHECK(merged == target);
    FUZZ_CHECK(!sameName);
    return 0;
  }
  FUZZ_CHECK(targetReads && recordThere && sameName);
  if (changes.None() && target == file) {
    FUZZ_CHECK(merged == Mended(target, changes.playerIndex));
  }

  FUZZ_CHECK(merged.size() == target.size());
  reading::StatsContents after;
  FUZZ_CHECK(IsParsed(merged, after));
  FUZZ_CHECK(after.header.playerCount == diskCount);
  const auto record = static_cast<std::size_t>(reading::RecordOffset(changes.playerIndex));
  FUZZ_CHECK(merged[0] == target[0]);
  const auto records = static_cast<std::size_t>(reading::kRecordsOffset);
  FUZZ_CHECK(merged.compare(records, record - records, target, records, record - records) == 0);
  const std::size_t next = record + reading::kRecordSize;
  FUZZ_CHECK(merged.compare(next, std::string::npos, target, next, std::string::npos) == 0);

  for (int i = 0; i < reading::kRisingCounterCount; ++i) {
    CheckCount(
        RisingCounter(disk.header, i), RisingCounter(after.header, i),
        std::int64_t{RisingCounter(changes.header, i)} - RisingCounter(changes.headerBefore, i));
  }
  const std::int64_t scoreIncrease =
      std::int64_t{changes.header.scoreSum} - changes.headerBefore.scoreSum;
  const std::int64_t questionIncrease =
      std::int64_t{changes.header.questionsAsked} - changes.headerBefore.questionsAsked;
  const PlayerRecord& player = after.players[static_cast<std::size_t>(changes.playerIndex)];
  CheckCount(diskPlayer.timesIn(), player.timesIn(),
             std::int64_t{changes.player.timesIn()} - changes.playerBefore.timesIn());
  CheckCount(diskPlayer.totalQuestions(), player.totalQuestions(),
             std::int64_t{changes.player.totalQuestions()} - changes.playerBefore.totalQuestions());
  FUZZ_CHECK(player.name() == diskPlayer.name());

  const std::int32_t asked = after.header.questionsAsked;
  const std::int32_t sum = after.header.scoreSum;
  if (scoreIncrease != 0) {
    FUZZ_CHECK(std::int64_t{sum} >= -2 * std::int64_t{std::max(asked, 0)});
    FUZZ_CHECK(std::int64_t{sum} <= 2 * std::int64_t{std::max(asked, 0)});
  }
  if (scoreIncrease != 0 || questionIncrease != 0) {
    FUZZ_CHECK(asked <= 0 || after.header.scoreAverage == sum / asked);
  } else {
    FUZZ_CHECK(after.header.scoreAverage == disk.header.scoreAverage);
  }
  return 0;
}
