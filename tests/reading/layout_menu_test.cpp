#include "reading/layout_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door_exit.h"
#include "reading/layout_definition.h"
#include "reading/stats_file.h"
#include "reading_fixture.h"

namespace reading {
namespace {

// A small layout file; a signifier line when asked for.
std::string LayoutFile(const std::string& title, int n, bool signifier) {
  std::string file = title + "\r\n\x1b[0m\r\n\x1b[1m\r\n\x1b[0m\r\n" + std::to_string(n) + "\r\n";
  file += (signifier ? std::string("\x1b[4;4H  S  ") : std::string()) + "\r\n";
  for (int i = 1; i <= n; ++i) file += "\x1b[" + std::to_string(4 + i % 10) + ";5H  1  \r\n";
  for (int i = 1; i <= n; ++i) file += "up\r\ndown\r\n";
  return file;
}

class LayoutMenuTest : public testing::ReadingTest {
 protected:
  LayoutMenuTest() {
    WriteFile("AUGURY.CL1", LayoutFile("Horse Shoe", 7, false));
    WriteFile("AUGURY.CL2", LayoutFile("21 Card Spread", 21, true));
    WriteFile("AUGURY.CL3", LayoutFile("7 Pointed Star", 7, false));
    WriteFile("AUGURY.CL4", LayoutFile("Circular Spread", 13, false));
    WriteFile("AUGURY.CL5", LayoutFile("Celtic Cross", 10, true));
    WriteFile("AUGURY.SCR", "");
  }
};

TEST_F(LayoutMenuTest, MenuNumbersRoundHalvesToEven) {
  struct Case {
    const char* answer;
    long number;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"  4", 4},           {"x", 0},
               {"", 0},    {"-1", -1}, {"1e300", 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(MenuNumber(c.answer), c.number) << c.answer;
}

TEST_F(LayoutMenuTest, AnswersOtherThanOneToFiveRepeatThePromptWithoutRedrawing) {
  io.QueueLocalKeys("7\r0\r-1\rx\r2.5\r");
  ChooseLayout(door, session);
  EXPECT_EQ(session.layoutNumber, 2);
  EXPECT_EQ(session.layoutFileName, "AUGURY.CL2");
  EXPECT_EQ(session.deckSize, 78);
  EXPECT_EQ(session.layout.positionCount, 21);
  EXPECT_EQ(Count("Chose the layout you wish to use:"), 1);
  EXPECT_EQ(Count("Your Choice (Q to Quit): "), 5);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(session.statsHeader.layoutTotal(n), n == 2 ? 1 : 0);
}

TEST_F(LayoutMenuTest, EachLayoutSetsItsFileAndDeck) {
  struct Case {
    const char* keys;
    int layout;
    int deck;
  } cases[] = {
      {"1\r", 1, 22},   {"3.5\r", 4, 78},  {"3\r", 3, 78},
      {"5\r\r", 5, 78}, {"5\rn\r", 5, 22}, {"5\rY\r", 5, 78},
  };
  for (const auto& c : cases) {
    session = SessionState{};
    io.QueueLocalKeys(c.keys);
    ChooseLayout(door, session);
    EXPECT_EQ(session.layoutNumber, c.layout) << c.keys;
    EXPECT_EQ(session.deckSize, c.deck) << c.keys;
    EXPECT_EQ(session.layoutFileName, "AUGURY.CL" + std::to_string(c.layout));
    EXPECT_EQ(session.statsHeader.layoutTotal(c.layout), 1) << c.keys;
    EXPECT_EQ(session.deal.usedCards, std::string(78, ' '));
  }
  EXPECT_EQ(Count("Would you like to use the full deck, including the minor arcana? (Y/n): "), 3);
}

TEST_F(LayoutMenuTest, MenuShowsItsTextsInTheirColours) {
  session.deal.usedCards = std::string(78, 'X');
  session.deal.readingScore = 2;
  session.deal.currentMeaning = "old";
  io.QueueLocalKeys("1\r");
  ChooseLayout(door, session);
  // The title is yellow; the 22 menu rows and the prompt fill the window, so
  // the Enter that ends the answer scrolls the title off.
  EXPECT_NE(io.localOutput.find("\f\x1b[0;1;33;40mChose the layout you wish to use:\r\n"),
            std::string::npos);
  EXPECT_EQ(io.screen.RowText(2).substr(0, 20), "1 - Horse Shoe Layou");
  EXPECT_EQ(io.screen.cell(2, 1).attribute, 15);
  EXPECT_EQ(io.screen.RowText(19).substr(0, 20), "S - Show Status     ");
  EXPECT_EQ(io.screen.RowText(20).substr(0, 38), "                        first invoked.");
  EXPECT_EQ(io.screen.RowText(22).substr(0, 26), "Your Choice (Q to Quit): 1");
  EXPECT_EQ(io.screen.cell(22, 1).attribute, 14);
  EXPECT_EQ(session.deal.usedCards, std::string(78, ' '));
  EXPECT_EQ(session.deal.readingScore, 0);
  EXPECT_EQ(session.deal.currentMeaning, "");
}

TEST_F(LayoutMenuTest, SignifierAnswersOtherThanOneToTwelveRepeatThePrompt) {
  io.QueueLocalKeys("5\r\r13\r0\rx\r12\r");
  ChooseLayout(door, session);
  ChooseSignifier(door, session);
  EXPECT_EQ(session.signifierChoice, 12);
  EXPECT_EQ(session.signifierCard, 78);
  EXPECT_EQ(session.statsHeader.signifierTotal(12), 1);
  EXPECT_EQ(Count("Choose your signifier (Q to Quit): "), 4);
  EXPECT_EQ(Count("12 - Kings of Wands      - For a dark and/or dangerous mature man."), 1);
  EXPECT_EQ(Count("Read the decriptions"), 1);
}

TEST_F(LayoutMenuTest, SignifierTableMapsToCards) {
  const int cards[] = {33, 63, 77, 49, 34, 62, 76, 75, 36, 64, 50, 78};
  for (int choice = 1; choice <= 12; ++choice) {
    session = SessionState{};
    io.QueueLocalKeys("2\r" + std::to_string(choice) + "\r");
    ChooseLayout(door, session);
    ChooseSignifier(door, session);
    EXPECT_EQ(session.signifierCard, cards[choice - 1]) << choice;
    EXPECT_EQ(session.statsHeader.signifierTotal(choice), 1);
  }
}

TEST_F(LayoutMenuTest, ALayoutWithoutSignifierLineSkipsTheSignifierMenu) {
  io.QueueLocalKeys("3\r");
  ChooseLayout(door, session);
  ChooseSignifier(door, session);
  EXPECT_EQ(Count("signifier"), 0);
  EXPECT_EQ(session.signifierCard, 0);
}

TEST_F(LayoutMenuTest, OnlyExactlyNSaysNoToColourPictures) {
  struct Case {
    const char* answer;
    bool colour;
  } cases[] = {{"n\r", false},        {"N\r", false}, {"no\r", true},
               {"No thanks\r", true}, {"\r", true},   {"y\r", true}};
  for (const auto& c : cases) {
    session = SessionState{};
    io.QueueLocalKeys(std::string("3\r") + c.answer);
    ChooseLayout(door, session);
    ChooseDisplay(door, session);
    EXPECT_EQ(session.cardsInAnsi, c.colour) << c.answer;
    EXPECT_EQ(session.player.totalQuestions(), 1);
  }
  EXPECT_EQ(Count("Do you wish to display each card in ANSI? (Y/n/Q to Quit): "), 6);
}

TEST_F(LayoutMenuTest, WithoutAnsiTheDisplayQuestionIsNotAsked) {
  door.AnsiMode = false;
  io.QueueLocalKeys("3\r");
  ChooseLayout(door, session);
  ChooseDisplay(door, session);
  EXPECT_FALSE(session.cardsInAnsi);
  EXPECT_EQ(Count("Do you wish"), 0);
  EXPECT_EQ(session.player.totalQuestions(), 1);
}

TEST_F(LayoutMenuTest, QuitAtEveryPromptEndsTheSessionAndSavesTheCount) {
  for (const char* keys : {"q\r", "Q\r", "5\r\rq\r", "3\rq\r", "5\r\r4\rQ\r"}) {
    session = SessionState{};
    LoadStatistics(door, session);
    const int before = session.player.totalQuestions();
    io.QueueLocalKeys(keys);
    EXPECT_EQ(ExitCodeOf([&] { LayoutMenu(door, session); }), 0) << keys;
    EXPECT_NE(io.screen.RowText(1).find("Thanks for using Veilcard Version 1.2!"),
              std::string::npos);
    SessionState reloaded;
    LoadStatistics(door, reloaded);
    // The question is counted once the layout and signifier are chosen.
    const bool counted = std::string(keys) == "3\rq\r" || std::string(keys) == "5\r\r4\rQ\r";
    EXPECT_EQ(reloaded.player.totalQuestions(), before + (counted ? 1 : 0)) << keys;
  }
}

TEST_F(LayoutMenuTest, AMissingOrShortLayoutFileEndsTheDoorWithCodeNine) {
  std::remove("AUGURY.CL3");
  io.QueueLocalKeys("3\r");
  EXPECT_EQ(ExitCodeOf([&] { ChooseLayout(door, session); }), 9);
  EXPECT_NE(ReadFile("AUGURY.ERR").find("AUGURY.CL3"), std::string::npos);

  WriteFile("AUGURY.CL4", LayoutFile("Circular Spread", 13, false).substr(0, 80));
  io.QueueLocalKeys("4\r");
  EXPECT_EQ(ExitCodeOf([&] { ChooseLayout(door, session); }), 9);
  EXPECT_NE(ReadFile("AUGURY.ERR").find("Layout file AUGURY.CL4 is damaged"), std::string::npos);

  // A Circular Spread needs its twelve months and the centre.
  WriteFile("AUGURY.CL4", LayoutFile("Circular Spread", 7, false));
  io.QueueLocalKeys("4\r");
  EXPECT_EQ(ExitCodeOf([&] { ChooseLayout(door, session); }), 9);
  EXPECT_NE(ReadFile("AUGURY.ERR").find("needs 13 positions"), std::string::npos);
}

TEST_F(LayoutMenuTest, ColourLayoutScreenShadesThePositionsOfACopy) {
  WriteFile("AUGURY.SCR", "\x1b[10;60HSCREEN");
  session.question = "will it rain?";
  session.cardsInAnsi = true;
  io.QueueLocalKeys("1\rY\r");
  LayoutMenu(door, session);
  EXPECT_EQ(io.screen.RowText(10).substr(59, 6), "SCREEN");
  EXPECT_EQ(io.screen.RowText(1).substr(0, 14), "WILL IT RAIN? ");
  EXPECT_EQ(io.screen.cell(1, 1).attribute, 14);
  // "\xBD Horse Shoe \xD3" is 14 characters: the box starts at (52 - 14) \ 2 = 19.
  EXPECT_EQ(io.screen.RowText(2).substr(18, 14), "\xBD Horse Shoe \xD3");
  EXPECT_EQ(io.screen.cell(2, 19).attribute, 12);
  EXPECT_EQ(io.screen.cell(2, 21).attribute, 15);
  EXPECT_EQ(io.screen.RowText(5).substr(4, 5), "\xB0\xB0\xB0\xB0\xB0");
  EXPECT_EQ(session.layout.pictureLines[1], "\x1b[5;5H  1  ");
}

TEST_F(LayoutMenuTest, CelticCrossAndThePlainPresentationLeaveThePicturesUnshaded) {
  io.QueueLocalKeys("5\r\r1\rY\r");
  LayoutMenu(door, session);
  EXPECT_EQ(io.localOutput.find("\xB0\xB0\xB0\xB0\xB0"), std::string::npos);
  EXPECT_NE(io.screen.RowText(2).find("\xBD Celtic Cross \xD3"), std::string::npos);

  io.localOutput.clear();
  io.QueueLocalKeys("1\rn\r");
  LayoutMenu(door, session);
  EXPECT_FALSE(session.cardsInAnsi);
  const std::string after = io.localOutput.substr(io.localOutput.rfind('\f'));
  EXPECT_EQ(after.find("\xB0"), std::string::npos);
  EXPECT_EQ(after.find("Horse Shoe"), std::string::npos);
}

// A sysop's own files: the title decides the shading, the menu number the deck
// question (and the upright reading of the deal).
TEST_F(LayoutMenuTest, TheTitleDecidesTheShadingAndTheNumberTheCelticCross) {
  WriteFile("AUGURY.CL3", LayoutFile("Celtic Star", 7, false));
  WriteFile("AUGURY.CL5", LayoutFile("Keltisches Kreuz", 10, true));
  io.QueueLocalKeys("3\rY\r");
  LayoutMenu(door, session);
  EXPECT_FALSE(IsCelticCross(session.layoutNumber));
  EXPECT_TRUE(session.cardsInAnsi);
  EXPECT_EQ(io.localOutput.find("\xB0\xB0\xB0\xB0\xB0"), std::string::npos);

  io.localOutput.clear();
  io.QueueLocalKeys("5\rN\r1\rY\r");
  LayoutMenu(door, session);
  EXPECT_TRUE(IsCelticCross(session.layoutNumber));
  EXPECT_EQ(session.deckSize, kMajorArcana);
  EXPECT_NE(io.localOutput.find("\xB0\xB0\xB0\xB0\xB0"), std::string::npos);
}

}  // namespace
}  // namespace reading
