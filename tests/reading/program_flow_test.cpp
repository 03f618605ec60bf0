#include "reading/program_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door_exit.h"
#include "door/output.h"
#include "reading/answer_step.h"
#include "reading/question_prompt.h"
#include "reading/reading_count.h"
#include "reading/stats_file.h"
#include "reading_fixture.h"

namespace reading {
namespace {

class ProgramFlowTest : public testing::ReadingTest {
 protected:
  std::string Row(int row) { return io.screen.RowText(row).substr(0, 78); }
};

TEST_F(ProgramFlowTest, ColourOfferShowsFourColoursAndOnlyNSaysNo) {
  struct Case {
    const char* keys;
    bool ansi;
  } cases[] = {{"\r", true}, {"y\r", true}, {"n\r", false}, {"N\r", false}};
  for (const auto& c : cases) {
    door.AnsiMode = false;
    door::ClearScreen(door);
    io.QueueLocalKeys(c.keys);
    ColourOffer(door);
    EXPECT_EQ(door.AnsiMode, c.ansi) << c.keys;
    EXPECT_EQ(Row(1).substr(0, 57), "Your configuration says that you do not or cannot support");
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(io.screen.cell(row, 1).attribute, 16 - row);
    EXPECT_EQ(Row(4).substr(0, 31), "much better with ANSI Color ON.");
    EXPECT_EQ(Row(5).substr(0, 61),
              "Would you like to turn ANSI on for this program only? (Y/n): ");
  }
}

TEST_F(ProgramFlowTest, TitleScreenCentresItsLines) {
  door.ExtraLine = "Welcome to the Crystal Cave BBS";
  TitleScreen(door);
  EXPECT_EQ(Row(1), door::CenterText("Veilcard!", 78));
  EXPECT_EQ(io.screen.cell(1, 1).attribute, 0x70);
  EXPECT_EQ(Row(2), door::CenterText("Version 1.2", 78));
  EXPECT_EQ(io.screen.cell(2, 40).attribute, 15);
  EXPECT_EQ(Row(5), door::CenterText("Welcome to the Crystal Cave BBS", 78));
  EXPECT_EQ(io.screen.cell(5, 30).attribute, 14);
  EXPECT_EQ(Row(7),
            door::CenterText("This program consists of 5 different tarot card layouts using", 78));
  EXPECT_EQ(Row(9), door::CenterText("please follow the rules as they are laid out.", 78));
  EXPECT_EQ(Row(11).substr(0, 16), "Loading data... ");
  EXPECT_EQ(io.screen.cursorRow(), 13);
}

TEST_F(ProgramFlowTest, FirstVisitShowsTheRulesThenRefusesAndAccepts) {
  io.QueueLocalKeys("\r");  // after the rules
  io.QueueLocalKeys("What does it mean\r");
  io.QueueLocalKeys("\r");
  io.QueueLocalKeys("Will I be rich?\r");
  AskQuestion(door, session);
  EXPECT_EQ(session.question, "Will I be rich?");
  EXPECT_EQ(session.previousQuestion, "Will I be rich?");
  EXPECT_EQ(session.player.helpSeen(), 'X');
  const std::string& out = io.localOutput;
  const size_t rules = out.find("Now is the time to ask your question");
  const size_t commands = out.find("To list other players type LIST (or just L) as your question.");
  const size_t prompt = out.find("Type QUIT (or just Q) alone to end, HELP for other commands.");
  const size_t future = out.find("PLEASE DIRECT YOUR QUESTIONS TO THE FUTURE.");
  const size_t already =
      out.find("I HAVE ALREADY ANSWERED THAT QUESTION, TRY REPHRASING IT A DIFFERENT");
  ASSERT_NE(rules, std::string::npos);
  EXPECT_LT(rules, commands);
  EXPECT_LT(commands, prompt);
  EXPECT_LT(prompt, future);
  EXPECT_LT(future, already);
  EXPECT_NE(out.find("WAY AND CONSENTRATE ON THE QUESTION ITSELF."), std::string::npos);
  EXPECT_EQ(Count("\f"), 2);  // the prompt's screen and the commands' screen
}

TEST_F(ProgramFlowTest, RulesScreenTextsAndColours) {
  io.QueueLocalKeys("\r");
  io.QueueLocalKeys("Will it rain?\r");
  AskQuestion(door, session);
  // The commands screen follows the rules on a cleared screen.
  EXPECT_EQ(Row(1).substr(0, 61), "To list other players type LIST (or just L) as your question.");
  EXPECT_EQ(io.screen.cell(1, 1).attribute, 15);
  EXPECT_EQ(Row(5).substr(0, 64),
            "To display this help again, for it won't be displayed after your");
  EXPECT_EQ(Row(6).substr(0, 64),
            "first initial time, just type HELP (or just H) as your question.");
  EXPECT_EQ(Row(8).substr(0, 69),
            "Enter your question now and I will attempt to answer it accurately...");
  EXPECT_EQ(io.screen.cell(8, 1).attribute, 14);
  EXPECT_EQ(Row(11).substr(0, 15), ": Will it rain?");
  EXPECT_EQ(io.screen.cell(11, 1).attribute, 15);
  EXPECT_NE(
      io.localOutput.find("etc...\r\n\x1b[0;1;33;40m\r\n\x1b[0;37;40mPress any key to continue"),
      std::string::npos)
      << "the empty line after the last rule is yellow";
  EXPECT_NE(io.localOutput.find("   stupid questions, like 'IS JOHN MY WIFE?', etc..."),
            std::string::npos);
}

TEST_F(ProgramFlowTest, AReturningCallerGoesStraightToThePromptAndHelpShowsTheRulesAgain) {
  session.player.setHelpSeen('X');
  io.QueueLocalKeys("h\r");
  io.QueueLocalKeys("\r");  // after the rules
  io.QueueLocalKeys("HELP me\r");
  io.QueueLocalKeys("\r");
  io.QueueLocalKeys("Will it rain?\r");
  AskQuestion(door, session);
  EXPECT_EQ(Count("Now is the time to ask your question"), 2);
  EXPECT_EQ(session.player.helpSeen(), 'X');
}

TEST_F(ProgramFlowTest, QuitAtTheQuestionPromptSavesAndSaysGoodbye) {
  for (const char* keys : {"q\r", "Will I quit my job?\r", "QUIT\r"}) {
    session = SessionState{};
    LoadStatistics(door, session);
    session.player.setHelpSeen('X');
    io.QueueLocalKeys(keys);
    EXPECT_EQ(ExitCodeOf([&] { AskQuestion(door, session); }), 0) << keys;
    EXPECT_EQ(Row(1).substr(0, 38), "Thanks for using Veilcard Version 1.2!");
    EXPECT_EQ(io.screen.cell(1, 1).attribute, 15);
  }
  SessionState reloaded;
  LoadStatistics(door, reloaded);
  EXPECT_EQ(reloaded.player.helpSeen(), 'X');
}

TEST_F(ProgramFlowTest, CountReadingKeepsTheAverageOfTheClampedScores) {
  EXPECT_EQ(ClampScore(5), 2);
  EXPECT_EQ(ClampScore(-7), -2);
  EXPECT_EQ(ClampScore(1), 1);
  SessionState counted;
  for (const int score : {2, -1, -2}) CountReading(counted, {.score = score});
  StatsHeader& header = counted.statsHeader;
  EXPECT_EQ(header.scoreSum, -1);
  EXPECT_EQ(header.questionsAsked, 3);
  EXPECT_EQ(header.scoreAverage, 0);  // -1 / 3 truncates toward zero
  header.questionsAsked = -1;         // a wrapped counter
  CountReading(counted, {});
  EXPECT_EQ(header.scoreAverage, 0);
}

TEST_F(ProgramFlowTest, AnswerStepShowsLogsAndAsksForTheNextQuestion) {
  io.SetClock(21 * 3600 + 5 * 60 + 9, "12-10-1992");
  session.question = "Will I be rich?";
  session.deal.readingScore = 5;
  io.QueueLocalKeys("x\r");
  AnswerStep(door, session);
  EXPECT_EQ(session.deal.readingScore, 2);
  EXPECT_EQ(session.statsHeader.scoreSum, 2);
  EXPECT_EQ(session.statsHeader.questionsAsked, 1);
  EXPECT_EQ(session.statsHeader.scoreAverage, 2);
  EXPECT_EQ(Row(1).substr(0, 18), "Your question was:");
  EXPECT_EQ(io.screen.cell(1, 1).attribute, 14);
  EXPECT_EQ(Row(3).substr(0, 16), "WILL I BE RICH? ");
  EXPECT_EQ(io.screen.cell(3, 1).attribute, 15);
  EXPECT_EQ(Row(5).substr(0, 55), "According to the cards, the answer to your question is:");
  const std::string answer = io.screen.RowText(7);
  EXPECT_NE(answer.substr(0, 5), "     ");
  EXPECT_EQ(io.screen.cell(7, 1).attribute, 15);
  EXPECT_EQ(Row(9).substr(0, 63),
            "Press any key to ask another question, or press Q to Quit now: ");
  const std::string log = ReadFile("AUGURY.Q&A");
  EXPECT_EQ(log.substr(0, 79), std::string(79, '\xC4'));
  EXPECT_NE(log.find("\r\nU: JOHN DOE - 21:05:09/12-10-1992\r\nQ: Will I be rich?\r\nA: "),
            std::string::npos);
  EXPECT_NE(log.find("A: " + answer.substr(0, answer.find_last_not_of(' ') + 1) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(io.appendedPaths.size(), 1u);
}

TEST_F(ProgramFlowTest, AnUnwritableLogDoesNotEndTheReading) {
  io.FailOpens("AUGURY.Q&A", 1);
  session.question = "Will I be rich?";
  io.QueueLocalKeys("\r");
  AnswerStep(door, session);
  EXPECT_NE(ReadFile("AUGURY.ERR").find("AUGURY.Q&A could not be written"), std::string::npos);
  EXPECT_NE(io.localOutput.find("Press any key to ask another question"), std::string::npos);
}

TEST_F(ProgramFlowTest, OnlyQEndsTheRunAtTheNextQuestionPrompt) {
  LoadStatistics(door, session);
  session.question = "Will I be rich?";
  io.QueueLocalKeys("q\r");
  EXPECT_EQ(ExitCodeOf([&] { AnswerStep(door, session); }), 0);
  SessionState reloaded;
  LoadStatistics(door, reloaded);
  EXPECT_EQ(reloaded.statsHeader.questionsAsked, 1);
}

}  // namespace
}  // namespace reading
