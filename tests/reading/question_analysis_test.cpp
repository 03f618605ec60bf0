#include "reading/question_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace reading {
namespace {

TEST(NormaliseQuestion, UpperCasesFramesAndDropsFivePunctuationMarks) {
  struct Case {
    const char* question;
    const char* normalised;
  } cases[] = {
      {"Will I be rich?", " WILL I BE RICH "},
      {"Who's there?", " WHOS THERE "},
      {"I don't, really!.", " I DONT REALLY "},
      {"a  b;c-d:", " A  B;C-D: "},
      {"", "  "},
      {"\x84"
       "ber",
       " \x8e"
       "BER "},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseQuestion(c.question), c.normalised) << c.question;
}

TEST(AnalyseQuestion, FirstTableRowThatOccursWinsAndTheRestIsTheTopic) {
  struct Case {
    const char* question;
    int row;
    const char* phrase;
    int position;
    int pool;
    const char* topic;
  } cases[] = {
      {"Will I be rich?", 54, "WILL I ", 2, 31, " BE RICH "},
      {"Who's there?", 61, "WHO", 2, 1, " S THERE "},
      // A later row that stands earlier in the question does not win.
      {"What time will I go?", 54, "WILL I ", 12, 31, " GO "},
      {"Tell me about love", 71, "", 0, 31, " TELL ME ABOUT LOVE "},
      {"Who?", 61, "WHO", 2, 1, "  "},
      {"How much money will I make?", 46, "HOW MUCH", 2, 36, " MONEY WILL I MAKE "},
      {"How many kids?", 47, "HOW MANY", 2, 36, " KIDS "},
      {"Is the car ready?", 67, " IS ", 1, 31, " THE CAR READY "},
      {"Am I in love?", 52, "AM I ", 2, 41, " IN LOVE "},
      {"Can I win?", 53, "CAN I ", 2, 46, " WIN "},
      {"Should we go?", 69, "SHOULD", 2, 46, " WE GO "},
      {"Would she call", 70, "WOULD", 2, 31, " SHE CALL "},
      {"Could I?", 56, "COULD I ", 2, 46, "  "},
      {"When will I marry", 9, "WHEN WILL I ", 2, 11, " MARRY "},
      {"Where would we live", 41, "WHERE WOULD", 2, 16, " WE LIVE "},
      {"Why should I care", 23, "WHY SHOULD I ", 2, 26, " CARE "},
      {"Is forfutureuse it", 55, "FORFUTUREUSE", 5, 31, " IT "},
      {"nokeyfound here", 71, "NOKEYFOUND", 2, 31, " HERE "},
      // WILL inside a longer word still matches: the search knows no words.
      {"Do you care for wildlife or goodwill?", 59, "WILL", 34, 31, "  "},
  };
  for (const auto& c : cases) {
    const QuestionAnalysis a = AnalyseQuestion(NormaliseQuestion(c.question));
    EXPECT_EQ(a.matchedRow, c.row) << c.question;
    EXPECT_EQ(a.matchedPhrase, c.phrase) << c.question;
    EXPECT_EQ(a.keyPosition, c.position) << c.question;
    EXPECT_EQ(a.pool, c.pool) << c.question;
    EXPECT_EQ(a.topic, c.topic) << c.question;
  }
}

TEST(AnalyseQuestion, ApostrophesAreGoneFromTheTopic) {
  EXPECT_EQ(AnalyseQuestion(NormaliseQuestion("Will I? Don't know.")).topic, " DONT KNOW ");
}

std::string TopicEntryText(const StatsHeader& header, int entry) {
  return std::string(header.recentTopic(entry).Text());
}

std::int32_t TopicEntryPlayer(const StatsHeader& header, int entry) {
  return header.recentTopic(entry).Asker();
}

TEST(RecordTopic, NewEntryGoesInFrontAndTheOldestDrops) {
  StatsHeader header;
  for (int i = 1; i <= 10; ++i) {
    header.PushTopic(RecentTopic::Of(" TOPIC " + std::to_string(11 - i) + " ", 100 + 11 - i));
  }
  // Newest first: entry i holds topic i.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(TopicEntryText(header, i),
              ("TOPIC " + std::to_string(i)).append(29 - (i == 10), ' '));
    EXPECT_EQ(TopicEntryPlayer(header, i), 100 + i);
  }
  StatsHeader expected = header;
  header.PushTopic(RecentTopic::Of(" BE RICH ", 7));
  EXPECT_EQ(TopicEntryText(header, 1), "BE RICH" + std::string(29, ' '));
  EXPECT_EQ(TopicEntryPlayer(header, 1), 7);
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(TopicEntryPlayer(header, i), 100 + i - 1);
  // Nothing outside the ring was touched.
  expected.recentTopics = header.recentTopics;
  EXPECT_EQ(header, expected);
}

TEST(RecordTopic, EmptyTopicIsAllBlanksAndALongOneIsCut) {
  StatsHeader header;
  header.PushTopic(RecentTopic::Of("  ", 1));
  EXPECT_EQ(TopicEntryText(header, 1), std::string(36, ' '));
  const std::string longTopic = " " + std::string(50, 'X') + " ";
  header.PushTopic(RecentTopic::Of(longTopic, -1));
  EXPECT_EQ(TopicEntryText(header, 1), std::string(36, 'X'));
  EXPECT_EQ(TopicEntryPlayer(header, 1), -1);
  EXPECT_EQ(TopicEntryText(header, 2), std::string(36, ' '));
}

TEST(CountSentenceType, EveryTypeWordInThePhraseCounts) {
  struct Case {
    const char* phrase;
    std::vector<int> raised;
  } cases[] = {
      {"WILL I ", {9}},       {"WHAT WILL I ", {2, 9}},
      {"WHAT CAN", {2, 8}},   {"HOW MUCH", {5}},
      {" IS ", {10}},         {"", {14}},
      {"AM I ", {7}},         {"WHO WOULD I ", {1, 13}},
      {"FORFUTUREUSE", {14}}, {"NOKEYFOUND", {14}},
      {"SHOULD I ", {12}},    {"WHERE COULD", {4, 11}},
  };
  for (const auto& c : cases) {
    StatsHeader header;
    header.sentenceTotal(9) = 41;
    CountSentenceType(header, c.phrase);
    for (int k = 1; k <= 14; ++k) {
      const bool raised = std::find(c.raised.begin(), c.raised.end(), k) != c.raised.end();
      EXPECT_EQ(header.sentenceTotal(k), (k == 9 ? 41 : 0) + (raised ? 1 : 0))
          << c.phrase << " counter " << k;
    }
  }
}

}  // namespace
}  // namespace reading
