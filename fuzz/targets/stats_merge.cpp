// A save's merge into the statistics file's bytes (MergeChangesIntoFile), no
// file on disk. The input gives a file, one run's changes to a caller's record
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

std::vector<int> CounterOffsets() {
  std::vector<int> offsets = {StatsHeader::kTimesInvoked, StatsHeader::kQuestionsAsked};
  for (int n = 0; n < 5; ++n) offsets.push_back(StatsHeader::kLayoutTotals + 4 * n);
  for (int n = 0; n < 12; ++n) offsets.push_back(StatsHeader::kSignifierTotals + 4 * n);
  for (int n = 0; n < 14; ++n) offsets.push_back(StatsHeader::kSentenceTotals + 4 * n);
  return offsets;
}

// A count on disk raised by a run's increase: never lower, never negative.
void CheckCount(std::int32_t disk, std::int32_t merged, std::int64_t increase) {
  FUZZ_CHECK(merged >= 0);
  if (disk < 0) return;  // only a count that wrapped before is negative: it counts as full
  FUZZ_CHECK(merged >= disk);
  const std::int64_t expected = increase > 0 ? disk + increase : disk;
  FUZZ_CHECK(merged == std::min<std::int64_t>(expected, reading::kCountLimit));
}

// The file with its wrapped (negative) counts and the caller's made full, as
// any save leaves them: what a merge of nothing gives back.
std::string Mended(std::string bytes, std::int32_t index) {
  auto* raw = reinterpret_cast<unsigned char*>(bytes.data());
  const auto mend = [&](std::int64_t offset) {
    if (reading::ReadInt32(raw + offset) < 0)
      reading::WriteInt32(raw + offset, reading::kCountLimit);
  };
  for (const int offset : CounterOffsets()) mend(offset);
  mend(reading::StatsRecordOffset(index) + PlayerRecord::kTimesIn);
  mend(reading::StatsRecordOffset(index) + PlayerRecord::kTotalQuestions);
  return bytes;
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
    const auto offsets = CounterOffsets();
    for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; --n) {
      const int offset =
          input.ConsumeBool()
              ? StatsHeader::kScoreSum
              : offsets[input.ConsumeIntegralInRange<std::size_t>(0, offsets.size() - 1)];
      headerChanges.emplace_back(offset, input.ConsumeIntegral<std::int32_t>());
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
  const std::int32_t count = fileReads ? loaded.header.Get(StatsHeader::kPlayerCount) : 0;
  reading::StatsChanges changes;
  changes.playerIndex = static_cast<std::int32_t>(pick % (count + 2));  // 0..count+1
  if (fileReads) changes.headerBefore = loaded.header;
  if (changes.playerIndex >= 1 && changes.playerIndex <= count) {
    changes.playerBefore = loaded.players[static_cast<std::size_t>(changes.playerIndex)];
  }
  changes.header = changes.headerBefore;
  changes.player = changes.playerBefore;
  for (const auto& [offset, value] : headerChanges) changes.header.Set(offset, value);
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

  std::string merged = target;
  const auto fault = reading::MergeChangesIntoFile(merged, changes);
  reading::StatsContents disk;
  const bool targetReads = IsParsed(target, disk);
  const std::int32_t diskCount = targetReads ? disk.header.Get(StatsHeader::kPlayerCount) : 0;
  const bool recordThere = changes.playerIndex >= 1 && changes.playerIndex <= diskCount;
  const PlayerRecord diskPlayer =
      recordThere ? disk.players[static_cast<std::size_t>(changes.playerIndex)] : PlayerRecord{};
  const bool sameName = recordThere && diskPlayer.name() == changes.playerBefore.name();
  if (fault) {
    FUZZ_CHECK(fault->code == 9 && !fault->message.empty());
    FUZZ_CHECK(merged == target);
    FUZZ_CHECK(!sameName);
    return 0;
  }
  FUZZ_CHECK(targetReads && recordThere && sameName);
  const bool noChange = changes.header.bytes == changes.headerBefore.bytes &&
                        changes.player.bytes == changes.playerBefore.bytes && changes.readings == 0;
  if (noChange && target == file) FUZZ_CHECK(merged == Mended(target, changes.playerIndex));

  FUZZ_CHECK(merged.size() == target.size());
  reading::StatsContents after;
  FUZZ_CHECK(IsParsed(merged, after));
  FUZZ_CHECK(after.header.Get(StatsHeader::kPlayerCount) == diskCount);
  const auto record = static_cast<std::size_t>(reading::StatsRecordOffset(changes.playerIndex));
  FUZZ_CHECK(merged[0] == target[0]);
  FUZZ_CHECK(merged.compare(reading::kStatsRecordsStart, record - reading::kStatsRecordsStart,
                            target, reading::kStatsRecordsStart,
                            record - reading::kStatsRecordsStart) == 0);
  const std::size_t next = record + PlayerRecord::kSize;
  FUZZ_CHECK(merged.compare(next, std::string::npos, target, next, std::string::npos) == 0);

  const auto increase = [&](int offset) {
    return std::int64_t{changes.header.Get(offset)} - changes.headerBefore.Get(offset);
  };
  for (const int offset : CounterOffsets()) {
    CheckCount(disk.header.Get(offset), after.header.Get(offset), increase(offset));
  }
  const PlayerRecord& player = after.players[static_cast<std::size_t>(changes.playerIndex)];
  CheckCount(diskPlayer.timesIn(), player.timesIn(),
             std::int64_t{changes.player.timesIn()} - changes.playerBefore.timesIn());
  CheckCount(diskPlayer.totalQuestions(), player.totalQuestions(),
             std::int64_t{changes.player.totalQuestions()} - changes.playerBefore.totalQuestions());
  FUZZ_CHECK(player.name() == diskPlayer.name());

  const std::int32_t asked = after.header.Get(StatsHeader::kQuestionsAsked);
  const std::int32_t sum = after.header.Get(StatsHeader::kScoreSum);
  if (increase(StatsHeader::kScoreSum) != 0) {
    FUZZ_CHECK(std::int64_t{sum} >= -2 * std::int64_t{std::max(asked, 0)});
    FUZZ_CHECK(std::int64_t{sum} <= 2 * std::int64_t{std::max(asked, 0)});
  }
  if (increase(StatsHeader::kScoreSum) != 0 || increase(StatsHeader::kQuestionsAsked) != 0) {
    FUZZ_CHECK(asked <= 0 || after.header.Get(StatsHeader::kScoreAverage) == sum / asked);
  } else {
    FUZZ_CHECK(after.header.Get(StatsHeader::kScoreAverage) ==
               disk.header.Get(StatsHeader::kScoreAverage));
  }
  return 0;
}
