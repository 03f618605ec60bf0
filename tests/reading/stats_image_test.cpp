#include "reading/stats_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "reading/reading_count.h"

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
  SessionState session;
  session.statsHeader.questionsAsked = kTop - 1;
  session.statsHeader.scoreSum = kTop - 1;
  CountReading(session, {.score = 2});
  EXPECT_EQ(session.statsHeader.questionsAsked, kTop);
  EXPECT_EQ(session.statsHeader.scoreSum, kTop);
  EXPECT_EQ(session.statsHeader.scoreAverage, 1);
  CountReading(session, {.score = -2});
  EXPECT_EQ(session.statsHeader.questionsAsked, kTop);
  EXPECT_EQ(session.statsHeader.scoreSum, kTop) << "an uncounted reading adds no score";
  EXPECT_EQ(session.statsHeader.scoreAverage, 1);
}

// Every field of the model lands at its place in the file and comes back as it
// went in; any bytes come back as they were.
TEST(StatsModel, TheCodecKeepsEveryByteInItsPlace) {
  StatsHeader header;
  header.firstPlayed = 0x01020304;
  header.timesInvoked = 5;
  header.counterDate = 9;
  header.timesToday = 13;
  header.questionsAsked = 17;
  header.scoreSum = -21;
  header.scoreAverage = 25;
  for (int n = 1; n <= kLayoutCount; ++n) header.layoutTotal(n) = 100 + n;
  for (int n = 1; n <= kSignifierCount; ++n) header.signifierTotal(n) = 200 + n;
  for (int n = 1; n <= kSentenceTypeCount; ++n) header.sentenceTotal(n) = 300 + n;
  header.recentTopics.fill(RecentTopic::Unused());
  header.PushTopic(RecentTopic::Of("  A TOPIC", 77));
  header.playerCount = 1;
  PlayerRecord record;
  record.setName("ann");
  record.setTimesIn(30);
  record.setLastDate(34);
  record.setTotalQuestions(38);
  record.setHelpSeen('X');
  const std::string file = StatsFileBytes(header, {record});
  ASSERT_EQ(file.size(), 601u);
  const auto at = [&](std::size_t offset) { return static_cast<unsigned char>(file[offset]); };
  // Offsets in the file, byte 0 unused; integers low byte first.
  const struct {
    std::size_t offset;
    unsigned char value;
  } bytes[] = {
      {1, 0x04},  {4, 0x01},        {5, 5},      {9, 9},    {13, 13},  {17, 17},
      {21, 0xEB}, {24, 0xFF},       {25, 25},    {29, 101}, {45, 105}, {49, 201},
      {93, 212},  {97, 'A'},        {98, ' '},   {99, 'T'}, {133, 77}, {137, ' '},
      {176, ' '}, {497, 301 - 256}, {549, 0x3A}, {553, 1},  {554, 0},  {557, 'a'},
      {586, ' '}, {587, 30},        {591, 34},   {595, 38}, {599, 0},  {600, 'X'},
  };
  for (const auto& b : bytes) EXPECT_EQ(at(b.offset), b.value) << "offset " << b.offset;
  const auto parsed = ParseStatsFile(file);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed.value.header, header);
  EXPECT_EQ(parsed.value.players.at(1), record);
  EXPECT_EQ(parsed.value.header.recentTopic(1).Asker(), 77);
  EXPECT_EQ(parsed.value.header.recentTopic(2).Asker(), 0) << "four blanks: never used";

  std::mt19937 random(20);
  std::string noise(kHeaderSize, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const auto* raw = reinterpret_cast<const unsigned char*>(noise.data());
  const HeaderBytes again = EncodeHeader(DecodeHeader(raw));
  EXPECT_TRUE(std::equal(again.begin(), again.end(), raw));
  const RecordBytes record2 = EncodeRecord(DecodeRecord(raw));
  EXPECT_TRUE(std::equal(record2.begin(), record2.end(), raw));
}

// A file of the given players, each with the counts given.
std::string FileOf(int players, std::int32_t count = 0) {
  StatsHeader header;
  header.playerCount = players;
  for (int i = 0; i < kRisingCounterCount; ++i) RisingCounter(header, i) = count;
  header.timesToday = count;
  std::vector<PlayerRecord> records;
  for (int k = 1; k <= players; ++k) {
    PlayerRecord record;
    record.setName("PLAYER " + std::to_string(k));
    record.setTimesIn(count);
    record.setTotalQuestions(count);
    records.push_back(record);
  }
  return StatsFileBytes(header, records);
}

// The file with its player count replaced.
std::string WithPlayerCount(const std::string& file, std::int32_t count) {
  StatsHeader header = ParseStatsFile(file).value.header;
  header.playerCount = count;
  const HeaderBytes bytes = EncodeHeader(header);
  return file.substr(0, 1) + std::string(bytes.begin(), bytes.end()) + file.substr(kRecordsOffset);
}

// The save of a run's changes into bytes, as the door makes it on the file.
std::optional<StatsFault> Save(std::string& bytes, const StatsChanges& changes) {
  BytesStore store(bytes);
  auto fault = SaveStats(store, changes);
  bytes = store.bytes;
  return fault;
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
  const std::string negative = WithPlayerCount(FileOf(0), -1);
  const std::string huge = WithPlayerCount(FileOf(0), kMaxPlayers + 1);
  for (const Case& c : cases) {
    const auto parsed = ParseStatsFile(c.bytes);
    const StatsFault& fault = parsed.fault;
    if (c.fault.empty()) {
      EXPECT_TRUE(parsed.ok()) << fault.message;
    } else {
      ASSERT_FALSE(parsed.ok()) << c.fault;
      EXPECT_EQ(fault.error, ProgramError::DataFileFault);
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
  BytesStore store(FileOf(2));
  EXPECT_EQ(FindPlayer(store, 2, "player 2").value, 2);
  EXPECT_EQ(FindPlayer(store, 1, "player 2").value, 0);
  EXPECT_FALSE(FindPlayer(store, 99, "player 2").ok()) << "a count past the records";
}

// The caller is searched for a block of records at a time: a name is found
// wherever it lies against the blocks' edges, and only its first record counts.
TEST(StatsImage, TheCallerIsFoundAcrossTheSearchBlocks) {
  const int players = 2 * kSearchBlock + 3;
  BytesStore store(FileOf(players));
  const std::int32_t indices[] = {1, kSearchBlock, kSearchBlock + 1, 2 * kSearchBlock, players};
  for (const std::int32_t k : indices) {
    EXPECT_EQ(FindPlayer(store, players, "Player " + std::to_string(k)).value, k);
  }
  EXPECT_EQ(FindPlayer(store, players, "NOBODY").value, 0);
  PlayerRecord twin;
  twin.setName("PLAYER 3");
  const RecordBytes bytes = EncodeRecord(twin);
  store.WriteAt(RecordOffset(kSearchBlock + 7), bytes.data(), bytes.size());
  EXPECT_EQ(FindPlayer(store, players, "player 3").value, 3);
}

// A run of player index that loaded `bytes` and gave one reading.
StatsChanges OneReading(const std::string& bytes, std::int32_t index) {
  const auto parsed = ParseStatsFile(bytes);
  EXPECT_TRUE(parsed.ok());
  const StatsContents& contents = parsed.value;
  SessionState session;
  session.currentPlayer = index;
  session.statsHeader = contents.header;
  session.player = contents.players.at(static_cast<size_t>(index));
  CountRun(session.statsHeader, "12-10-1992", 2448967);
  session.player.setTimesIn(AddToCount(session.player.timesIn(), 1));
  CountLayoutChoice(session, 1);
  CountSignifierChoice(session, 12);
  CountCallersQuestion(session);
  CountReading(session, {.score = 2, .topic = " A TOPIC "});
  return {index,
          contents.header,
          session.statsHeader,
          contents.players.at(static_cast<size_t>(index)),
          session.player,
          session.unsavedReadings};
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
  StatsContents other = ParseStatsFile(file).value;
  other.players.at(1).setName("QLAYER 1");
  std::string renamed =
      StatsFileBytes(other.header, {other.players.begin() + 1, other.players.end()});
  const StatsChanges run = OneReading(file, 1);
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    StatsChanges changes = run;
    changes.playerIndex = c.index;
    const auto fault = Save(bytes, changes);
    if (c.fault.empty()) {
      EXPECT_FALSE(fault) << fault->message;
    } else {
      ASSERT_TRUE(fault) << c.fault;
      EXPECT_NE(fault->message.find(c.fault), std::string::npos) << fault->message;
      EXPECT_EQ(bytes, c.bytes) << "left alone on a fault";
    }
  }
  const auto fault = Save(renamed, run);
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->message.find("record 1 no longer holds the caller's name"), std::string::npos);
}

TEST(StatsImage, AMergeAddsTheRunsIncrementsToWhatIsOnDisk) {
  std::string bytes = FileOf(2, 10);
  const StatsChanges run = OneReading(bytes, 2);
  // Another node saved two runs meanwhile.
  StatsContents other = ParseStatsFile(bytes).value;
  other.header.timesInvoked = 12;
  other.header.questionsAsked = 12;
  bytes = StatsFileBytes(other.header, {other.players.begin() + 1, other.players.end()});
  ASSERT_FALSE(Save(bytes, run));
  const auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  const StatsContents& after = afterParsed.value;
  EXPECT_EQ(after.header.timesInvoked, 13);
  EXPECT_EQ(after.header.questionsAsked, 13);
  EXPECT_EQ(after.header.scoreSum, 2);
  EXPECT_EQ(after.header.scoreAverage, 0);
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
  StatsContents made = ParseStatsFile(FileOf(1, 30)).value;
  made.header.scoreSum = 7;
  made.header.scoreAverage = 7;  // not 7 / 30
  const std::string file = StatsFileBytes(made.header, {made.players.at(1)});
  const auto loadedParsed = ParseStatsFile(file);
  ASSERT_TRUE(loadedParsed.ok());
  const StatsContents& loaded = loadedParsed.value;
  StatsChanges nothing;
  nothing.playerIndex = 1;
  nothing.headerBefore = nothing.header = loaded.header;
  nothing.playerBefore = nothing.player = loaded.players[1];
  std::string bytes = file;
  ASSERT_FALSE(Save(bytes, nothing));
  EXPECT_EQ(bytes, file);

  StatsChanges visit = nothing;
  visit.player.setTimesIn(31);
  ASSERT_FALSE(Save(bytes, visit));
  auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  StatsContents after = afterParsed.value;
  EXPECT_EQ(after.players[1].timesIn(), 31);
  EXPECT_EQ(after.header.scoreAverage, 7);

  ASSERT_FALSE(Save(bytes, OneReading(file, 1)));
  afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  after = afterParsed.value;
  EXPECT_EQ(after.header.scoreAverage, after.header.scoreSum / 31);
}

TEST(StatsImage, EveryCountOfAFullFileStaysAtTheTop) {
  std::string bytes = FileOf(1, kTop);
  const StatsChanges run = OneReading(bytes, 1);
  EXPECT_EQ(run.header.questionsAsked, kTop);
  EXPECT_EQ(run.player.timesIn(), kTop);
  ASSERT_FALSE(Save(bytes, run));
  const StatsContents before = [] { return ParseStatsFile(FileOf(1, kTop)).value; }();
  const auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  const StatsContents& after = afterParsed.value;
  EXPECT_EQ(after.header.timesInvoked, kTop);
  EXPECT_EQ(after.header.questionsAsked, kTop);
  for (int n = 1; n <= kLayoutCount; ++n) EXPECT_EQ(after.header.layoutTotal(n), kTop) << n;
  for (int n = 1; n <= kSignifierCount; ++n) EXPECT_EQ(after.header.signifierTotal(n), kTop) << n;
  for (int n = 1; n <= kSentenceTypeCount; ++n) EXPECT_EQ(after.header.sentenceTotal(n), kTop) << n;
  EXPECT_EQ(after.header.scoreSum, before.header.scoreSum);
  EXPECT_EQ(after.players[1].timesIn(), kTop);
  EXPECT_EQ(after.players[1].totalQuestions(), kTop);
}

TEST(StatsImage, CountsThatWrappedBeforeAreMendedToTheTop) {
  std::string bytes = FileOf(1, kBottom);
  const StatsChanges run = OneReading(bytes, 1);
  ASSERT_FALSE(Save(bytes, run));
  const auto afterParsed = ParseStatsFile(bytes);
  ASSERT_TRUE(afterParsed.ok());
  const StatsContents& after = afterParsed.value;
  EXPECT_EQ(after.header.timesInvoked, kTop);
  EXPECT_EQ(after.header.questionsAsked, kTop);
  EXPECT_EQ(after.header.layoutTotal(3), kTop);
  EXPECT_EQ(after.players[1].timesIn(), kTop);
  EXPECT_EQ(after.players[1].totalQuestions(), kTop);
}

}  // namespace
}  // namespace reading
