#include "reading/stats_image.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "reading/answer_step.h"

namespace reading {
namespace {

constexpr std::int32_t kTop = 2147483647;
constexpr std::int32_t kBottom = std::numeric_limits<std::int32_t>::min();

TEST(StatsCounts, ACountStopsAtTheTopAndNeverGoesDownOrNegative) {
  struct Case {
    std::int32_t count;
    std::int64_t amount;
    std::int32_t result;
  } cases[] = {
      {0, 1, 1},
      {41, 1, 42},
      {kTop - 1, 1, kTop},
      {kTop, 1, kTop},
      {kTop - 5, 1'000'000, kTop},
      {kTop, std::numeric_limits<std::int64_t>::max(), kTop},
      {7, 0, 7},
      {7, -3, 7},          // never down
      {kBottom, 1, kTop},  // a count that wrapped before is full
      {-1, 0, kTop},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddToCount(c.count, c.amount), c.result) << c.count << " + " << c.amount;
  }
}

TEST(StatsCounts, ASumStaysWithinRangeAndWithinWhatTheQuestionsCanGive) {
  EXPECT_EQ(AddToSum(kTop, 2), kTop);
  EXPECT_EQ(AddToSum(kBottom, -2), kBottom);
  EXPECT_EQ(AddToSum(-3, 2), -1);
  EXPECT_EQ(ScoreSumFor(7, 3), 6);
  EXPECT_EQ(ScoreSumFor(-7, 3), -6);
  EXPECT_EQ(ScoreSumFor(-5, 3), -5);
  EXPECT_EQ(ScoreSumFor(std::int64_t{kTop} + 9, kTop), kTop);
  EXPECT_EQ(ScoreSumFor(std::int64_t{kBottom} - 9, kTop), kBottom);
  EXPECT_EQ(ScoreSumFor(4, 0), 0);
}

TEST(StatsCounts, AReadingAtTheTopCountsNoMoreAndKeepsTheAverage) {
  StatsHeader header;
  header.Set(StatsHeader::kQuestionsAsked, kTop - 1);
  header.Set(StatsHeader::kScoreSum, kTop - 1);
  CountReading(header, 2);
  EXPECT_EQ(header.Get(StatsHeader::kQuestionsAsked), kTop);
  EXPECT_EQ(header.Get(StatsHeader::kScoreSum), kTop);
  EXPECT_EQ(header.Get(StatsHeader::kScoreAverage), 1);
  CountReading(header, -2);
  EXPECT_EQ(header.Get(StatsHeader::kQuestionsAsked), kTop);
  EXPECT_EQ(header.Get(StatsHeader::kScoreSum), kTop) << "an uncounted reading adds no score";
  EXPECT_EQ(header.Get(StatsHeader::kScoreAverage), 1);
}

// A file of the given players, each with the counts given.
std::string FileOf(int players, std::int32_t count = 0) {
  StatsHeader header;
  header.Set(StatsHeader::kPlayerCount, players);
  for (int offset = StatsHeader::kTimesInvoked; offset < StatsHeader::kRecentTopics; offset += 4) {
    if (offset != StatsHeader::kCounterDate && offset != StatsHeader::kScoreAverage)
      header.Set(offset, count);
  }
  header.Set(StatsHeader::kScoreSum, 0);
  for (int n = 0; n < 14; ++n) header.Set(StatsHeader::kSentenceTotals + 4 * n, count);
  std::string bytes(1, '\0');
  bytes.append(reinterpret_cast<const char*>(&header.bytes[1]), StatsHeader::kSize);
  for (int k = 1; k <= players; ++k) {
    PlayerRecord record;
    record.setName("PLAYER " + std::to_string(k));
    record.setTimesIn(count);
    record.setTotalQuestions(count);
    bytes.append(reinterpret_cast<const char*>(record.bytes.data()), PlayerRecord::kSize);
  }
  return bytes;
}

TEST(StatsImage, ParsingNamesEveryKindOfDamage) {
  struct Case {
    std::string bytes;
    std::string fault;  // empty: whole
  } cases[] = {
      {"", "it is 0 bytes long, too short for its header"},
      {FileOf(0).substr(0, 556), "it is 556 bytes long, too short for its header"},
      {FileOf(0), ""},
      {FileOf(2), ""},
      {FileOf(2).substr(0, 600), "2 players need 645 bytes but the file has 600"},
      {FileOf(1) + "trailing", ""},
  };
  std::string negative = FileOf(0);
  WriteInt32(reinterpret_cast<unsigned char*>(negative.data()) + 553, -1);
  std::string huge = FileOf(0);
  WriteInt32(reinterpret_cast<unsigned char*>(huge.data()) + 553, kMaxPlayers + 1);
  for (const Case& c : cases) {
    const auto parsed = ParseStatsFile(c.bytes);
    const StatsFault& fault = parsed.fault;
    if (c.fault.empty()) {
      EXPECT_TRUE(parsed.ok()) << fault.message;
    } else {
      ASSERT_FALSE(parsed.ok()) << c.fault;
      EXPECT_EQ(fault.code, 9);
      EXPECT_EQ(fault.message, "AUGURY.STS is damaged: " + c.fault +
                                   ". It was left as it is; move it aside to start a new one.");
    }
  }
  EXPECT_NE(ParseStatsFile(negative).fault.message.find("player count -1 is impossible"),
            std::string::npos);
  EXPECT_NE(ParseStatsFile(huge).fault.message.find("is impossible"), std::string::npos);
  const auto parsed = ParseStatsFile(FileOf(2));
  ASSERT_TRUE(parsed.ok());
  const StatsContents& contents = parsed.value;
  ASSERT_EQ(contents.players.size(), 3u);
  EXPECT_EQ(contents.players[2].name().substr(0, 8), "PLAYER 2");
  PlayerRecord key;
  key.setName("player 2");
  EXPECT_EQ(FindPlayer(contents.players, 2, key), 2);
  EXPECT_EQ(FindPlayer(contents.players, 1, key), 0);
  EXPECT_EQ(FindPlayer(contents.players, 99, key), 2) << "a count past the records is cut";
}

// A run of player index that loaded `bytes` and gave one reading.
StatsChanges OneReading(const std::string& bytes, std::int32_t index) {
  const auto parsed = ParseStatsFile(bytes);
  EXPECT_TRUE(parsed.ok());
  const StatsContents& contents = parsed.value;
  StatsChanges run;
  run.playerIndex = index;
  run.headerBefore = contents.header;
  run.playerBefore = contents.players.at(static_cast<size_t>(index));
  run.header = run.headerBefore;
  run.player = run.playerBefore;
  CountRun(run.header, "12-10-1992", 2448967);
  run.player.setTimesIn(AddToCount(run.player.timesIn(), 1));
  run.header.Count(StatsHeader::kLayoutTotals, 1);
  run.header.Count(StatsHeader::kSignifierTotals + 44, 1);
  run.header.Count(StatsHeader::kSentenceTotals + 52, 1);
  CountReading(run.header, 2);
  run.player.setTotalQuestions(AddToCount(run.player.totalQuestions(), 1));
  run.readings = 1;
  return run;
}

TEST(StatsImage, TheSaveChecksWhatItFindsOnDisk) {
  const std::string file = FileOf(2);
  struct Case {
    std::string bytes;
    std::int32_t index;
    std::string fault;
  } cases[] = {
      {file, 1, ""},
      {file, 2, "record 2 no longer holds the caller's name"},
      {file, 3, "it no longer holds the caller's record 3"},
      {file, 0, "it no longer holds the caller's record 0"},
      {file.substr(0, 300), 1, "too short for its header"},
      {FileOf(1) + std::string(44, 'x'), 1, ""},
  };
  std::string renamed = file;
  renamed[557] = 'Q';
  const StatsChanges run = OneReading(file, 1);
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    StatsChanges changes = run;
    changes.playerIndex = c.index;
    const auto fault = MergeChangesIntoFile(bytes, changes);
    if (c.fault.empty()) {
      EXPECT_FALSE(fault) << fault->message;
    } else {
      ASSERT_TRUE(fault) << c.fault;
      EXPECT_NE(fault->message.find(c.fault), std::string::npos) << fault->message;
      EXPECT_EQ(bytes, c.bytes) << "left alone on a fault";
    }
  }
  const auto fault = MergeChangesIntoFile(renamed, run);
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->message.find("record 1 no longer holds the caller's name"), std::string::npos);
}

TEST(StatsImage, AMergeAddsTheRunsIncrementsToWhatIsOnDisk) {
  std::string bytes = FileOf(2, 10);
  const StatsChanges run = OneReading(bytes, 2);
  // Another node saved two runs meanwhile.
  auto* raw = reinterpret_cast<unsigned char*>(bytes.data());
  WriteInt32(raw + StatsHeader::kTimesInvoked, 12);
  WriteInt32(raw + StatsHeader::kQuestionsAsked, 12);
  ASSERT_FALSE(MergeChangesIntoFile(bytes, run));
  const auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  const StatsContents& after = afterParsed.value;
  EXPECT_EQ(after.header.Get(StatsHeader::kTimesInvoked), 13);
  EXPECT_EQ(after.header.Get(StatsHeader::kQuestionsAsked), 13);
  EXPECT_EQ(after.header.Get(StatsHeader::kScoreSum), 2);
  EXPECT_EQ(after.header.Get(StatsHeader::kScoreAverage), 0);
  EXPECT_EQ(after.header.layoutTotal(1), 11);
  EXPECT_EQ(after.header.signifierTotal(12), 11);
  EXPECT_EQ(after.header.sentenceTotal(14), 11);
  EXPECT_EQ(after.players[2].timesIn(), 11);
  EXPECT_EQ(after.players[2].totalQuestions(), 11);
  EXPECT_EQ(after.players[1].timesIn(), 10) << "only the caller's record changes";
}

// The average is the sum over the questions; a run that asked none leaves it as
// the file has it, so a merge of nothing gives back the file's bytes.
TEST(StatsImage, OnlyARunWithQuestionsRecomputesTheAverage) {
  std::string file = FileOf(1, 30);
  auto* raw = reinterpret_cast<unsigned char*>(file.data());
  WriteInt32(raw + StatsHeader::kScoreSum, 7);
  WriteInt32(raw + StatsHeader::kScoreAverage, 7);  // not 7 / 30
  const auto loadedParsed = ParseStatsFile(file);
  ASSERT_TRUE(loadedParsed.ok());
  const StatsContents& loaded = loadedParsed.value;
  StatsChanges nothing;
  nothing.playerIndex = 1;
  nothing.headerBefore = nothing.header = loaded.header;
  nothing.playerBefore = nothing.player = loaded.players[1];
  std::string bytes = file;
  ASSERT_FALSE(MergeChangesIntoFile(bytes, nothing));
  EXPECT_EQ(bytes, file);

  StatsChanges visit = nothing;
  visit.player.setTimesIn(31);
  ASSERT_FALSE(MergeChangesIntoFile(bytes, visit));
  auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  StatsContents after = afterParsed.value;
  EXPECT_EQ(after.players[1].timesIn(), 31);
  EXPECT_EQ(after.header.Get(StatsHeader::kScoreAverage), 7);

  ASSERT_FALSE(MergeChangesIntoFile(bytes, OneReading(file, 1)));
  afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  after = afterParsed.value;
  EXPECT_EQ(after.header.Get(StatsHeader::kScoreAverage),
            after.header.Get(StatsHeader::kScoreSum) / 31);
}

TEST(StatsImage, EveryCountOfAFullFileStaysAtTheTop) {
  std::string bytes = FileOf(1, kTop);
  const StatsChanges run = OneReading(bytes, 1);
  EXPECT_EQ(run.header.Get(StatsHeader::kQuestionsAsked), kTop);
  EXPECT_EQ(run.player.timesIn(), kTop);
  ASSERT_FALSE(MergeChangesIntoFile(bytes, run));
  const StatsContents before = [] { return ParseStatsFile(FileOf(1, kTop)).value; }();
  const auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  const StatsContents& after = afterParsed.value;
  for (int offset : {StatsHeader::kTimesInvoked, StatsHeader::kQuestionsAsked}) {
    EXPECT_EQ(after.header.Get(offset), kTop) << offset;
  }
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(after.header.layoutTotal(n), kTop) << n;
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(after.header.signifierTotal(n), kTop) << n;
  for (int n = 1; n <= 14; ++n) EXPECT_EQ(after.header.sentenceTotal(n), kTop) << n;
  EXPECT_EQ(after.header.Get(StatsHeader::kScoreSum), before.header.Get(StatsHeader::kScoreSum));
  EXPECT_EQ(after.players[1].timesIn(), kTop);
  EXPECT_EQ(after.players[1].totalQuestions(), kTop);
}

TEST(StatsImage, CountsThatWrappedBeforeAreMendedToTheTop) {
  std::string bytes = FileOf(1, kBottom);
  const StatsChanges run = OneReading(bytes, 1);
  ASSERT_FALSE(MergeChangesIntoFile(bytes, run));
  const auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  const StatsContents& after = afterParsed.value;
  EXPECT_EQ(after.header.Get(StatsHeader::kTimesInvoked), kTop);
  EXPECT_EQ(after.header.Get(StatsHeader::kQuestionsAsked), kTop);
  EXPECT_EQ(after.header.layoutTotal(3), kTop);
  EXPECT_EQ(after.players[1].timesIn(), kTop);
  EXPECT_EQ(after.players[1].totalQuestions(), kTop);
}

}  // namespace
}  // namespace reading
