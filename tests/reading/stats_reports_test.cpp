#include "reading/stats_reports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "door/door_exit.h"
#include "platform/test_platform.h"
#include "reading/calendar.h"
#include "reading/stats_file.h"
#include "reading/stats_masks.h"
#include "reading/stats_test_files.h"

namespace reading {
namespace {

using testing::ReadBytes;
using testing::ScratchDirectory;
using testing::WriteBytes;

using Page = std::vector<std::string>;

// The local output cut into screens (at each clear) and lines.
std::vector<Page> Pages(const std::string& output) {
  std::vector<Page> pages(1);
  std::string line;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\f') {
      if (!line.empty()) pages.back().push_back(line);
      line.clear();
      pages.emplace_back();
    } else if (output.compare(i, 2, "\r\n") == 0) {
      pages.back().push_back(line);
      line.clear();
      ++i;
    } else {
      line += output[i];
    }
  }
  if (!line.empty()) pages.back().push_back(line);
  return pages;
}

// A local door in a scratch directory, as the program runs in its own directory.
class StatsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    home_ = here;
    ASSERT_EQ(chdir(directory_.path().c_str()), 0);
    io_.SetClock(15 * 3600, "12-10-1992");
    door_.LocalMode = true;
    door_.TimeCheckOff = true;
    door_.CallerName = "JOHN DOE";
    door_.ErrLogName = "AUGURY.ERR";
  }
  void TearDown() override { ASSERT_EQ(chdir(home_.c_str()), 0); }

  // Enter for every wait of a screen.
  void Keys(int count) {
    for (int i = 0; i < count; ++i) io_.QueueLocalKey("\r");
  }
  // Loads as the named caller and saves at once: one visit.
  void Visit(const std::string& caller) {
    door_.CallerName = caller;
    SessionState session;
    LoadStatistics(door_, session);
    SaveStatistics(door_, session);
  }
  // The exit code the door ends with while running step, or -1.
  template <typename Step>
  int ExitCodeOf(Step step) {
    return support::ExitCodeOf(step).value_or(-1);
  }

  ScratchDirectory directory_;
  std::string home_;
  platform::TestPlatform io_;
  door::DoorState door_{io_};
};

TEST_F(StatsScreenTest, TheFirstRunShowsEveryPageAndGoesOnWithoutALog) {
  SessionState session;
  LoadStatistics(door_, session);
  Keys(6);
  ShowStats(door_, session);
  EXPECT_EQ(io_.PendingLocalKeys(), 0u);
  const std::vector<Page> pages = Pages(io_.localOutput);
  ASSERT_EQ(pages.size(), 7u);  // what came before, and six cleared screens

  const Page first(pages[1].begin(), pages[1].begin() + 7);
  EXPECT_EQ(first, (Page{
                       "This door was first played 12-10-1992",
                       "The total times this door has been invoked since that day is 1",
                       "The total times this door has been opened today is 1",
                       "So far 0 questions have been asked.",
                       "The average good/bad responses have been even between both Good and Bad.",
                       "The total number of users that have used this door so far is 1",
                       "",
                   }));

  EXPECT_EQ(pages[2][0],
            "User name                          Times In    Last Date       Total Questions");
  EXPECT_EQ(pages[2][1], "JOHN DOE                              0        Not Avail              0");

  EXPECT_EQ(pages[3][0], "Total for each layout type used so far:");
  EXPECT_EQ(pages[3][1], " Horse Shoe Layout   = 0");
  EXPECT_EQ(pages[3][5], " Celtic Cross        = 0");
  EXPECT_EQ(pages[3][6], "");
  EXPECT_EQ(pages[3][7], "Total for each signifier card that was used:");
  EXPECT_EQ(pages[3][19], " Kings of Wands      = 0");

  EXPECT_EQ(pages[4][0], "The last ten topics that were discussed are:");
  EXPECT_EQ(pages[4][1], " 1 - " + std::string(36, ' ') + " - Not used yet" + std::string(23, ' '));
  EXPECT_EQ(pages[4][10],
            "10 - " + std::string(36, ' ') + " - Not used yet" + std::string(23, ' '));

  EXPECT_EQ(pages[5][0], "The totals for each sentence type asked about are:");
  EXPECT_EQ(pages[5][1], " WHO    = 0");
  EXPECT_EQ(pages[5][7], " AM I   = 0");
  EXPECT_EQ(pages[5][14], " Misc   = 0");

  EXPECT_EQ(pages[6][0], "No questions have been asked yet, so the cards have no answers to show.");
  EXPECT_EQ(pages[6][1], "");
  EXPECT_FALSE(std::filesystem::exists("AUGURY.ERR"));
}

TEST_F(StatsScreenTest, TheLogPageShowsTheQuestionsAndAnswers) {
  WriteBytes("AUGURY.Q&A", "JOHN DOE asked: WILL IT RAIN?\r\nThe cards say yes.\r\n");
  SessionState session;
  LoadStatistics(door_, session);
  Keys(6);
  ShowStats(door_, session);
  // In local mode the log's display clears the whole screen itself.
  EXPECT_EQ(io_.clearWholeScreenCalls, 1);
  const std::string& output = io_.localOutput;
  const std::size_t log = output.find("JOHN DOE asked: WILL IT RAIN?\r\nThe cards say yes.\r\n");
  ASSERT_NE(log, std::string::npos);
  EXPECT_GT(log, output.find(" Misc   = 0"));
}

TEST_F(StatsScreenTest, ANewCallersOwnLineShowsTheRecordAsRead) {
  Visit("JOHN DOE");
  door_.CallerName = "MARY ROE";
  SessionState session;
  LoadStatistics(door_, session);
  Keys(1);
  ListPlayers(door_, session);
  const std::vector<Page> pages = Pages(io_.localOutput);
  const Page& list = pages.back();
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[1], "JOHN DOE                              1        12-10-1992             0");
  EXPECT_EQ(list[2], "MARY ROE                              0        12-10-1992             0");
  EXPECT_EQ(list[3], "");
  EXPECT_EQ(session.player.timesIn(), 1);
}

// LIST reads the file a page at a time: every caller known at loading is
// listed once, in the file's order, whatever the number of pages; a caller
// another node adds meanwhile waits for the next run.
TEST_F(StatsScreenTest, TheListGoesThroughEveryPageOfCallersInOrder) {
  constexpr int kCallers = 600;
  StatsHeader header;
  header.recentTopics.fill(RecentTopic::Unused());
  header.playerCount = kCallers;
  header.PushTopic(RecentTopic::Of("MY NEW JOB", 599));
  std::vector<PlayerRecord> records(kCallers);
  for (int k = 1; k <= kCallers; ++k) {
    records[static_cast<std::size_t>(k - 1)].setName("CALLER " + std::to_string(k));
    records[static_cast<std::size_t>(k - 1)].setTimesIn(k);
  }
  WriteBytes("AUGURY.STS", StatsFileBytes(header, records));
  SessionState session;
  LoadStatistics(door_, session);  // JOHN DOE, record 601
  Visit("LATE CALLER");            // record 602, added after loading
  io_.localOutput.clear();
  Keys(1);
  ListPlayers(door_, session);
  const Page list = Pages(io_.localOutput).back();
  // The title, the callers, John, an empty line and the key prompt.
  ASSERT_EQ(list.size(), 1u + kCallers + 1u + 1u + 1u);
  for (int k = 1; k <= kCallers; ++k) {
    EXPECT_EQ(list[static_cast<std::size_t>(k)],
              PlayerLine(records[static_cast<std::size_t>(k - 1)]))
        << k;
  }
  EXPECT_EQ(list[kCallers + 1].substr(0, 8), "JOHN DOE");
  EXPECT_EQ(list[kCallers + 2], "");

  // The topics page names each asker from the file.
  io_.localOutput.clear();
  Keys(6);
  ShowStats(door_, session);
  EXPECT_NE(
      io_.localOutput.find(" 1 - MY NEW JOB" + std::string(26, ' ') + " - Asked by CALLER 599"),
      std::string::npos);
}

TEST_F(StatsScreenTest, TheDailyCounterShowsOneOnALaterDay) {
  Visit("JOHN DOE");
  Visit("JOHN DOE");
  io_.SetClock(9 * 3600, "12-11-1992");
  SessionState session;
  LoadStatistics(door_, session);
  Keys(6);
  ShowStats(door_, session);
  const Page first = Pages(io_.localOutput)[1];
  EXPECT_EQ(first[0], "This door was first played 12-10-1992");
  EXPECT_EQ(first[1], "The total times this door has been invoked since that day is 3");
  EXPECT_EQ(first[2], "The total times this door has been opened today is 1");
}

TEST_F(StatsScreenTest, ADamagedFileEndsTheDoorWithError9AndStaysAsItWas) {
  Visit("JOHN DOE");
  std::string bytes = ReadBytes("AUGURY.STS");
  StatsContents contents = ParseStatsFile(bytes).value;
  contents.header.playerCount = 9;  // nine players promised, one there
  bytes = StatsFileBytes(contents.header, {contents.players.at(1)});
  WriteBytes("AUGURY.STS", bytes);
  io_.localOutput.clear();
  SessionState session;
  EXPECT_EQ(ExitCodeOf([&] { LoadStatistics(door_, session); }), 9);
  const std::string message =
      "AUGURY.STS is damaged: 9 players need 953 bytes but the file has 601. It was left as it "
      "is; move it aside to start a new one.\r\n";
  EXPECT_EQ(io_.localOutput, message);
  EXPECT_EQ(ReadBytes("AUGURY.ERR"), message);
  EXPECT_EQ(ReadBytes("AUGURY.STS"), bytes);
}

TEST_F(StatsScreenTest, AStatisticsFileThatCannotBeWrittenEndsTheDoorWithError10) {
  ASSERT_EQ(mkdir("AUGURY.STS", 0755), 0);  // in the way of the file
  SessionState session;
  EXPECT_EQ(ExitCodeOf([&] { LoadStatistics(door_, session); }), 10);
  EXPECT_EQ(io_.localOutput.rfind("Cannot open or create AUGURY.STS: ", 0), 0u) << io_.localOutput;
  EXPECT_NE(ReadBytes("AUGURY.ERR").find("Cannot open or create AUGURY.STS"), std::string::npos);
}

TEST_F(StatsScreenTest, TheFileIsFoundWhateverTheCaseOfItsName) {
  Visit("JOHN DOE");
  ASSERT_EQ(rename("AUGURY.STS", "augury.sts"), 0);
  Visit("MARY ROE");
  EXPECT_FALSE(std::filesystem::exists("AUGURY.STS"));
  EXPECT_EQ(ReadBytes("augury.sts").size(), 645u);
}

TEST(StatsReports, TheAveragePhraseFollowsTheScore) {
  const struct {
    std::int32_t average;
    const char* phrase;
  } cases[] = {
      {7, "alot more Good than Bad."},      {2, "alot more Good than Bad."},
      {1, "a little more Good than Bad."},  {0, "even between both Good and Bad."},
      {-1, "a little more Bad than Good."}, {-2, "alot more Bad than Good."},
      {-40000, "alot more Bad than Good."},
  };
  for (const auto& c : cases) EXPECT_EQ(AveragePhrase(c.average), c.phrase) << c.average;
}

TEST(StatsReports, TopicLinesAreCutAt79Characters) {
  const std::string pad(25, ' ');
  const RecentTopic unused = RecentTopic::Unused();
  EXPECT_EQ(TopicLine(RecentTopic::Of("MY NEW JOB ", 1), 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"),
            " 1 - MY NEW JOB " + pad + " - Asked by ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(TopicLine(RecentTopic::Of("MY NEW JOB ", 1), 1, "ANN").size(), 79u);
  EXPECT_EQ(TopicLine(RecentTopic::Of("THE TRIP TO MAINE NEXT SPRING WITH MY SISTER", 2), 2,
                      "MARY ROE" + std::string(22, ' ')),
            " 2 - THE TRIP TO MAINE NEXT SPRING WITH M - Asked by MARY ROE" + std::string(18, ' '));
  // An asker no record has reads as blanks.
  EXPECT_EQ(
      TopicLine(RecentTopic::Of("A RECORD NOBODY HAS ", 77), 3, ""),
      " 3 - A RECORD NOBODY HAS " + std::string(16, ' ') + " - Asked by " + std::string(26, ' '));
  EXPECT_EQ(TopicLine(unused, 10, ""),
            "10 - " + std::string(36, ' ') + " - Not used yet" + std::string(23, ' '));
}

TEST(StatsReports, APlayerLineIsSeventyOneColumns) {
  PlayerRecord record;
  record.setName("A NAME LONGER THAN THE THIRTY COLUMNS");
  record.setTimesIn(1234567);
  record.setLastDate(DayNumber("02-29-2000"));
  record.setTotalQuestions(-5);
  const std::string line = PlayerLine(record);
  EXPECT_EQ(line, "A NAME LONGER THAN THE THIRTY   1234567        02-29-2000            -5");
  EXPECT_EQ(line.size(), 71u);
}

TEST(ReportMasks, NumbersAndTextsFillTheirFields) {
  EXPECT_EQ(NumberThroughMask("##", 1), " 1");
  EXPECT_EQ(NumberThroughMask("##", 10), "10");
  EXPECT_EQ(NumberThroughMask("##", 123), "123");  // never loses digits
  EXPECT_EQ(NumberThroughMask("##########       ", -42), "       -42       ");
  EXPECT_EQ(NumberThroughMask("x###y", 0), "x  0y");
  EXPECT_EQ(TextThroughMask("\\  \\", "ABCDEF"), "ABCD");
  EXPECT_EQ(TextThroughMask(" \\         \\     ", "12-10-1992"), " 12-10-1992      ");
  EXPECT_EQ(TextThroughMask("[\\ \\]", "A"), "[A  ]");
}

}  // namespace
}  // namespace reading
