#include "reading/stats_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "reading/calendar.h"
#include "reading/reading_count.h"
#include "reading/stats_reports.h"
#include "reading/stats_test_files.h"

namespace reading {
namespace {

using testing::ReadBytes;
using testing::ScratchDirectory;
using testing::WriteBytes;

constexpr const char* kToday = "12-10-1992";
constexpr std::int32_t kTodayNumber = 2448967;

StatsHeader HeaderOf(const std::string& bytes) {
  return ParseStatsFile(bytes).value.header;
}
PlayerRecord RecordOf(const std::string& bytes, int k) {
  return ParseStatsFile(bytes).value.players.at(static_cast<std::size_t>(k));
}
// The file's bytes with its header replaced.
std::string WithHeader(const std::string& bytes, const StatsHeader& header) {
  const HeaderBytes encoded = EncodeHeader(header);
  return bytes.substr(0, kHeaderOffset) + std::string(encoded.begin(), encoded.end()) +
         bytes.substr(kRecordsOffset);
}

class StatsFileTest : public ::testing::Test {
 protected:
  // One whole run: load, then (unless told otherwise) save.
  SessionState Load(std::string_view caller, std::string_view today = kToday) {
    SessionState session;
    const auto fault = LoadStatisticsFile(path_, caller, today, session);
    EXPECT_FALSE(fault) << fault->message;
    return session;
  }
  void Save(SessionState& session) {
    const auto fault = SaveStatisticsFile(path_, session);
    EXPECT_FALSE(fault) << fault->message;
  }
  void Run(std::string_view caller, std::string_view today = kToday) {
    SessionState session = Load(caller, today);
    Save(session);
  }

  ScratchDirectory directory_;
  std::string path_ = directory_.File("AUGURY.STS");
};

// A reading as the answer step counts it.
void AddReading(SessionState& session, int layout, int score, std::string_view topic) {
  CountLayoutChoice(session, layout);
  CountSignifierChoice(session, 1);
  CountCallersQuestion(session);
  CountReading(session, {.score = score, .topic = std::string(topic)});
}

TEST_F(StatsFileTest, TheFirstRunCreatesTheFileWithTheCallerAsRecordOne) {
  SessionState session = Load("JOHN DOE");
  const std::string bytes = ReadBytes(path_);
  ASSERT_EQ(bytes.size(), 601u);
  EXPECT_EQ(bytes[0], '\0');
  EXPECT_EQ(HeaderOf(bytes).firstPlayed, kTodayNumber);  // firstPlayed
  EXPECT_EQ(HeaderOf(bytes).timesInvoked, 0);            // the run is counted when it saves
  EXPECT_EQ(HeaderOf(bytes).counterDate, kTodayNumber);  // counterDate
  for (const RecentTopic& topic : HeaderOf(bytes).recentTopics) {
    EXPECT_EQ(topic, RecentTopic::Unused());
  }
  EXPECT_EQ(HeaderOf(bytes).sentenceTotals, decltype(StatsHeader::sentenceTotals){});
  EXPECT_EQ(HeaderOf(bytes).playerCount, 1);
  EXPECT_EQ(RecordOf(bytes, 1).name(), "JOHN DOE" + std::string(22, ' '));
  PlayerRecord first;
  first.setName("JOHN DOE");
  EXPECT_EQ(RecordOf(bytes, 1), first);  // every count 0, help not seen

  // What the first STATS screen shows.
  const StatsHeader& header = session.statsHeader;
  EXPECT_EQ(DateText(header.firstPlayed), kToday);
  EXPECT_EQ(header.timesInvoked, 1);
  EXPECT_EQ(header.timesToday, 1);
  EXPECT_EQ(header.questionsAsked, 0);
  EXPECT_EQ(header.scoreAverage, 0);
  EXPECT_EQ(session.playerCount, 1);
  EXPECT_EQ(session.currentPlayer, 1);
  EXPECT_EQ(session.playerAtLoad.timesIn(), 0);  // LIST shows the record as read
  EXPECT_EQ(session.player.timesIn(), 1);
  EXPECT_EQ(session.player.lastDate(), kTodayNumber);

  Save(session);
  const std::string saved = ReadBytes(path_);
  ASSERT_EQ(saved.size(), 601u);
  EXPECT_EQ(HeaderOf(saved).timesInvoked, 1);
  EXPECT_EQ(HeaderOf(saved).timesToday, 1);
  EXPECT_EQ(RecordOf(saved, 1).timesIn(), 1);              // timesIn
  EXPECT_EQ(RecordOf(saved, 1).lastDate(), kTodayNumber);  // lastDate
  EXPECT_EQ(saved[0], '\0');
}

TEST_F(StatsFileTest, ASecondCallerGetsRecordTwoAtOffset601) {
  Run("JOHN DOE");
  SessionState session = Load("MARY ROE");
  EXPECT_EQ(session.currentPlayer, 2);
  EXPECT_EQ(session.playerCount, 2);
  std::string bytes = ReadBytes(path_);
  ASSERT_EQ(bytes.size(), 645u);
  EXPECT_EQ(RecordOf(bytes, 2).name(), "MARY ROE" + std::string(22, ' '));
  EXPECT_EQ(RecordOf(bytes, 2).timesIn(), 0);
  EXPECT_EQ(RecordOf(bytes, 2).lastDate(), kTodayNumber);
  EXPECT_EQ(HeaderOf(bytes).playerCount, 2);
  Save(session);
  bytes = ReadBytes(path_);
  EXPECT_EQ(HeaderOf(bytes).playerCount, 2);
  EXPECT_EQ(HeaderOf(bytes).timesInvoked, 2);
  EXPECT_EQ(RecordOf(bytes, 2).timesIn(), 1);
  EXPECT_EQ(RecordOf(bytes, 1).timesIn(), 1);
}

TEST_F(StatsFileTest, NamesMatchOnThirtyCharactersFoldingOnlyAToZ) {
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^";
  Run("JOHN DOE");
  Run(thirty + "_ONE");
  Run("J\x99RG");  // Ö, upper-case in code page 437
  struct Case {
    std::string caller;
    int record;  // 0: a new record
  } cases[] = {
      {"john doe", 1},
      {"JoHn DoE", 1},
      {"JOHN DOE ", 1},  // the blank padding makes them the same
      {"JOHN  DOE", 0},
      {"abcdefghijklmnopqrstuvwxyz[\\]^", 2},
      {thirty + "_TWO", 2},                   // agrees in the first 30 characters
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~", 0},  // [ \ ] ^ are not capitals of { | } ~
      {"J\x94RG", 0},                         // ö is not folded to Ö
      {"J\x99RG", 3},
  };
  for (const Case& c : cases) {
    const std::int32_t before = HeaderOf(ReadBytes(path_)).playerCount;
    SessionState session = Load(c.caller);
    const std::int32_t after = HeaderOf(ReadBytes(path_)).playerCount;
    if (c.record == 0) {
      EXPECT_EQ(session.currentPlayer, before + 1) << c.caller;
      EXPECT_EQ(after, before + 1) << c.caller;
    } else {
      EXPECT_EQ(session.currentPlayer, c.record) << c.caller;
      EXPECT_EQ(after, before) << c.caller;
    }
  }
}

TEST_F(StatsFileTest, TheDailyCounterRestartsOnANewDay) {
  Run("JOHN DOE", "12-10-1992");
  Run("JOHN DOE", "12-10-1992");
  SessionState sameDay = Load("JOHN DOE", "12-10-1992");
  EXPECT_EQ(sameDay.statsHeader.timesToday, 3);
  SessionState nextDay = Load("JOHN DOE", "12-11-1992");
  EXPECT_EQ(nextDay.statsHeader.timesToday, 1);
  EXPECT_EQ(nextDay.statsHeader.counterDate, DayNumber("12-11-1992"));
  EXPECT_EQ(nextDay.statsHeader.timesInvoked, 3);

  // The next day's run saves first; the run begun the day before still counts
  // in timesInvoked but no longer in a day that is over.
  Save(nextDay);
  Save(sameDay);
  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(HeaderOf(bytes).counterDate, DayNumber("12-11-1992"));
  EXPECT_EQ(HeaderOf(bytes).timesToday, 1);
  EXPECT_EQ(HeaderOf(bytes).timesInvoked, 4);
}

TEST_F(StatsFileTest, ACounterDateOfZeroRestartsTheDailyCounter) {
  Run("JOHN DOE");
  std::string bytes = ReadBytes(path_);
  StatsHeader header = HeaderOf(bytes);
  header.counterDate = 0;
  header.timesToday = 7;
  bytes = WithHeader(bytes, header);
  WriteBytes(path_, bytes);
  SessionState session = Load("JOHN DOE");
  EXPECT_EQ(session.statsHeader.timesToday, 1);
  Save(session);
  bytes = ReadBytes(path_);
  EXPECT_EQ(HeaderOf(bytes).counterDate, kTodayNumber);
  EXPECT_EQ(HeaderOf(bytes).timesToday, 1);
}

TEST_F(StatsFileTest, OverlappingRunsAddTheirChangesToWhatIsOnDisk) {
  Run("JOHN DOE");
  SessionState first = Load("JOHN DOE");
  SessionState second = Load("MARY ROE");
  AddReading(first, 1, 2, " FIRST ONE ");
  AddReading(first, 5, 2, " FIRST TWO ");
  first.player.setHelpSeen('X');
  AddReading(second, 5, -1, " SECOND ONE ");
  Save(first);
  Save(second);

  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(HeaderOf(bytes).timesInvoked, 3);       // timesInvoked
  EXPECT_EQ(HeaderOf(bytes).timesToday, 3);         // timesToday
  EXPECT_EQ(HeaderOf(bytes).questionsAsked, 3);     // questionsAsked
  EXPECT_EQ(HeaderOf(bytes).scoreSum, 3);           // scoreSum
  EXPECT_EQ(HeaderOf(bytes).scoreAverage, 1);       // scoreAverage from the sums on disk
  EXPECT_EQ(HeaderOf(bytes).layoutTotal(1), 1);     // Horse Shoe
  EXPECT_EQ(HeaderOf(bytes).layoutTotal(5), 2);     // Celtic Cross
  EXPECT_EQ(HeaderOf(bytes).signifierTotal(1), 3);  // first signifier
  EXPECT_EQ(HeaderOf(bytes).sentenceTotal(14), 3);  // Misc
  EXPECT_EQ(HeaderOf(bytes).playerCount, 2);
  // Newest first: the later save's topic in front of the earlier run's two.
  EXPECT_EQ(std::string(HeaderOf(bytes).recentTopic(1).Text().substr(0, 12)), "SECOND ONE  ");
  EXPECT_EQ(HeaderOf(bytes).recentTopic(1).Asker(), 2);
  EXPECT_EQ(std::string(HeaderOf(bytes).recentTopic(2).Text().substr(0, 10)), "FIRST TWO ");
  EXPECT_EQ(std::string(HeaderOf(bytes).recentTopic(3).Text().substr(0, 10)), "FIRST ONE ");
  EXPECT_EQ(HeaderOf(bytes).recentTopic(3).Asker(), 1);
  EXPECT_EQ(HeaderOf(bytes).recentTopic(4), RecentTopic::Unused());
  // Records: both callers with their own changes.
  EXPECT_EQ(RecordOf(bytes, 1).timesIn(), 2);
  EXPECT_EQ(RecordOf(bytes, 1).totalQuestions(), 2);
  EXPECT_EQ(RecordOf(bytes, 1).helpSeen(), 'X');
  EXPECT_EQ(RecordOf(bytes, 2).timesIn(), 1);
  EXPECT_EQ(RecordOf(bytes, 2).totalQuestions(), 1);
  EXPECT_EQ(RecordOf(bytes, 2).helpSeen(), '\0');
}

TEST_F(StatsFileTest, OneCallerOnTwoNodesCountsBothVisits) {
  Run("JOHN DOE");
  SessionState a = Load("JOHN DOE");
  SessionState b = Load("john doe");
  AddReading(a, 2, 1, " A ");
  AddReading(b, 2, 1, " B ");
  AddReading(b, 2, 1, " C ");
  Save(b);
  Save(a);
  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(HeaderOf(bytes).playerCount, 1);
  EXPECT_EQ(RecordOf(bytes, 1).timesIn(), 3);
  EXPECT_EQ(RecordOf(bytes, 1).totalQuestions(), 3);
}

TEST_F(StatsFileTest, AtMostTenTopicsOfOneRunReachTheRing) {
  Run("JOHN DOE");
  SessionState session = Load("JOHN DOE");
  for (int i = 1; i <= 12; ++i) AddReading(session, 3, 0, " TOPIC " + std::to_string(i) + " ");
  Save(session);
  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(HeaderOf(bytes).questionsAsked, 12);
  EXPECT_EQ(std::string(HeaderOf(bytes).recentTopic(1).Text().substr(0, 9)), "TOPIC 12 ");
  EXPECT_EQ(std::string(HeaderOf(bytes).recentTopic(10).Text().substr(0, 8)), "TOPIC 3 ");
}

TEST_F(StatsFileTest, ASecondSaveOfTheSameRunAddsNothing) {
  Run("JOHN DOE");
  SessionState session = Load("JOHN DOE");
  AddReading(session, 1, 1, " ONCE ");
  Save(session);
  const std::string once = ReadBytes(path_);
  Save(session);
  EXPECT_EQ(ReadBytes(path_), once);
}

TEST_F(StatsFileTest, ARunThatNeverSavesLeavesOnlyItsNewCallersRecord) {
  Run("JOHN DOE");
  const std::string before = ReadBytes(path_);
  SessionState session = Load("MARY ROE");
  AddReading(session, 1, 2, " LOST ");
  const std::string after = ReadBytes(path_);
  ASSERT_EQ(after.size(), before.size() + 44);
  StatsHeader header = HeaderOf(after);
  EXPECT_EQ(header.playerCount, 2);
  header.playerCount = HeaderOf(before).playerCount;
  EXPECT_EQ(header, HeaderOf(before)) << "only the player count changed";
  EXPECT_EQ(RecordOf(after, 1), RecordOf(before, 1));
}

TEST_F(StatsFileTest, ASaveWritesOnlyTheHeaderAndTheCallersRecord) {
  for (const char* name : {"ANN", "BOB", "CAL", "DEE"}) Run(name);
  std::string before = ReadBytes(path_);
  // Mark every record: a save must not rewrite the others.
  StatsContents marked = ParseStatsFile(before).value;
  for (int k = 1; k <= 4; ++k) marked.players.at(static_cast<std::size_t>(k)).setLastDate(k);
  before = StatsFileBytes(marked.header, {marked.players.begin() + 1, marked.players.end()});
  before[0] = '#';
  WriteBytes(path_, before);
  SessionState session = Load("CAL");
  AddReading(session, 4, 1, " ONLY ");
  Save(session);
  const std::string after = ReadBytes(path_);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0], '#');
  for (int k : {1, 2, 4}) EXPECT_EQ(RecordOf(after, k), RecordOf(before, k)) << k;
  EXPECT_EQ(RecordOf(after, 3).name(), RecordOf(before, 3).name());
  EXPECT_EQ(RecordOf(after, 3).totalQuestions(), 1);
}

TEST_F(StatsFileTest, AnEmptyFileIsGivenItsFirstContents) {
  WriteBytes(path_, "");
  SessionState session = Load("JOHN DOE");
  EXPECT_EQ(ReadBytes(path_).size(), 601u);
  EXPECT_EQ(session.currentPlayer, 1);
}

std::string ValidFile(int players) {
  StatsHeader header;
  header.recentTopics.fill(RecentTopic::Unused());
  header.playerCount = players;
  PlayerRecord record;
  record.setName("NAME");
  return StatsFileBytes(header,
                        std::vector<PlayerRecord>(static_cast<std::size_t>(players), record));
}

std::string WithCount(const std::string& bytes, std::int32_t count) {
  StatsHeader header = HeaderOf(bytes);
  header.playerCount = count;
  return WithHeader(bytes, header);
}

TEST_F(StatsFileTest, ADamagedFileIsReportedAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"header cut short", ValidFile(2).substr(0, 300), "300 bytes long, too short for its header"},
      {"one byte", "x", "1 bytes long"},
      {"negative count", WithCount(ValidFile(2), -3), "player count -3 is impossible"},
      {"absurd count", WithCount(ValidFile(2), 2147483647), "player count 2147483647"},
      {"records missing", WithCount(ValidFile(2), 5),
       "5 players need 777 bytes but the file has 645"},
      {"last record cut", ValidFile(2).substr(0, 640),
       "2 players need 645 bytes but the file has 640"},
  };
  for (const Case& c : cases) {
    WriteBytes(path_, c.bytes);
    SessionState session;
    const auto fault = LoadStatisticsFile(path_, "JOHN DOE", kToday, session);
    ASSERT_TRUE(fault) << c.what;
    EXPECT_EQ(fault->error, ProgramError::DataFileFault) << c.what;
    EXPECT_NE(fault->message.find("AUGURY.STS is damaged"), std::string::npos) << fault->message;
    EXPECT_NE(fault->message.find(c.says), std::string::npos) << fault->message;
    EXPECT_EQ(ReadBytes(path_), c.bytes) << c.what;
  }
}

// The check for damage that changes nothing: the header of a sound file, the
// damage of a damaged one, and no file made where there is none.
TEST_F(StatsFileTest, InspectingTheFileReadsTheHeaderAndNeverWrites) {
  const auto missing = InspectStatisticsFile(path_);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.fault.message, "AUGURY.STS does not exist yet.");
  EXPECT_FALSE(std::filesystem::exists(path_));

  Run("JOHN DOE");
  Run("MARY ROE");
  const std::string sound = ReadBytes(path_);
  const auto header = InspectStatisticsFile(path_);
  ASSERT_TRUE(header.ok()) << header.fault.message;
  EXPECT_EQ(header.value, HeaderOf(sound));
  EXPECT_EQ(header.value.playerCount, 2);
  EXPECT_EQ(header.value.timesInvoked, 2);

  const std::string cut = sound.substr(0, 620);
  WriteBytes(path_, cut);
  const auto damaged = InspectStatisticsFile(path_);
  ASSERT_FALSE(damaged.ok());
  EXPECT_EQ(damaged.fault.error, ProgramError::DataFileFault);
  EXPECT_NE(damaged.fault.message.find("AUGURY.STS is damaged: 2 players need 645 bytes"),
            std::string::npos)
      << damaged.fault.message;
  EXPECT_EQ(ReadBytes(path_), cut);
}

TEST_F(StatsFileTest, DamageFoundAtSaveTimeWritesNothing) {
  Run("JOHN DOE");
  Run("MARY ROE");
  SessionState session = Load("MARY ROE");
  AddReading(session, 1, 1, " X ");
  const std::string cut = ReadBytes(path_).substr(0, 620);
  WriteBytes(path_, cut);
  auto fault = SaveStatisticsFile(path_, session);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->error, ProgramError::DataFileFault);
  EXPECT_EQ(ReadBytes(path_), cut);

  // Another file put in its place, with someone else at the caller's index.
  std::string other = ValidFile(2);
  WriteBytes(path_, other);
  fault = SaveStatisticsFile(path_, session);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->error, ProgramError::DataFileFault);
  EXPECT_NE(fault->message.find("no longer holds the caller's name"), std::string::npos);
  EXPECT_EQ(ReadBytes(path_), other);

  std::filesystem::remove(path_);
  fault = SaveStatisticsFile(path_, session);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->error, ProgramError::DataFileFault);
  EXPECT_NE(fault->message.find("AUGURY.STS has vanished"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// Runs check in a child process; as the superuser, the child first becomes
// "nobody", since permissions do not stop the superuser. The child's exit
// status is 0 when every expectation held.
void RunWithoutPrivileges(const std::function<bool()>& check) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(StatsFileTest, AFileThatCannotBeCreatedIsError10) {
  SessionState session;
  auto fault =
      LoadStatisticsFile(directory_.File("NO-SUCH-DIR/AUGURY.STS"), "JOHN DOE", kToday, session);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->error, ProgramError::StatsNotWritable);
  EXPECT_NE(fault->message.find("Cannot open or create AUGURY.STS"), std::string::npos)
      << fault->message;

  ASSERT_EQ(chmod(directory_.path().c_str(), 0555), 0);
  RunWithoutPrivileges([&] {
    SessionState unprivileged;
    const auto denied = LoadStatisticsFile(path_, "JOHN DOE", kToday, unprivileged);
    return denied && denied->error == ProgramError::StatsNotWritable &&
           denied->message == "Cannot open or create AUGURY.STS: Permission denied." &&
           !std::filesystem::exists(path_);
  });
}

TEST_F(StatsFileTest, AReadOnlyFileIsError10AndStaysAsItWas) {
  Run("JOHN DOE");
  const std::string before = ReadBytes(path_);
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  ASSERT_EQ(chmod(directory_.path().c_str(), 0755), 0);
  RunWithoutPrivileges([&] {
    SessionState session;
    const auto fault = LoadStatisticsFile(path_, "MARY ROE", kToday, session);
    return fault && fault->error == ProgramError::StatsNotWritable && ReadBytes(path_) == before;
  });
}

TEST_F(StatsFileTest, AFullDiskIsError10NeverASilentLoss) {
  SessionState session;
  const auto fault = LoadStatisticsFile("/dev/full", "JOHN DOE", kToday, session);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->error, ProgramError::StatsNotWritable);
  EXPECT_NE(fault->message.find("Cannot create AUGURY.STS"), std::string::npos) << fault->message;
}

// Files of random bytes, some with a believable player count: loading either
// works or reports damage and leaves the file alone; the topics page copes
// with whatever asker numbers the ring holds.
TEST_F(StatsFileTest, RandomBytesNeverCrashAndAreNeverOverwrittenWhenRefused) {
  std::mt19937 random(1992);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(random() % 800, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (bytes.size() >= kRecordsOffset && round % 2 == 0) {
      StatsHeader header = DecodeHeader(reinterpret_cast<const unsigned char*>(bytes.data()) + 1);
      header.playerCount = static_cast<std::int32_t>((bytes.size() - kRecordsOffset) / kRecordSize);
      bytes = WithHeader(bytes, header);
    }
    if (bytes.empty()) continue;  // an empty file is simply made afresh
    WriteBytes(path_, bytes);
    SessionState session;
    const auto fault = LoadStatisticsFile(path_, "JOHN DOE", kToday, session);
    if (fault) {
      EXPECT_EQ(fault->error, ProgramError::DataFileFault) << fault->message;
      EXPECT_EQ(ReadBytes(path_), bytes) << round;
      continue;
    }
    for (int i = 1; i <= kRecentTopicCount; ++i) {
      EXPECT_EQ(TopicLine(session.statsHeader.recentTopic(i), i, "").size(), 79u);
    }
    Save(session);
  }
}

}  // namespace
}  // namespace reading
