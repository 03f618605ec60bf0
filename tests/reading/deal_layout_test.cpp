/*
 * Drives single deals and whole layouts against the reading fixture's fake screen and output log.
 * Helpers build layouts whose prefixes and picture lines leave markers in the output. They also
 * pick a draw seed for a wanted orientation and leave one card undrawn, so each deal is known in
 * advance. The checks then read screen cells, attributes and cursor moves to see where the panel,
 * the meaning area and the pictures went. They also follow how the reading score builds up.
 * DealProgress keeps state, such as the panel's bottom row, from one DealCard call to the next.
 */
#include "reading/deal_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "door/output.h"
#include "reading/draw_card.h"
#include "reading_fixture.h"

namespace reading {
namespace {

const std::string kRule(1, '\xC4');
const std::string kDouble(1, '\xCD');

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// n words of ten letters: four of them fill one line of the meaning area.
std::string Words(int n) {
  // Words run through ten letters of 'a', then 'b' and on, separated by single blanks. Four words
  // take 43 columns, while a fifth would need 54, past the 48-column meaning area.
  std::string text;
  for (int i = 0; i < n; ++i)
    text += (i ? " " : "") + std::string(10, static_cast<char>('a' + i % 26));
  return text;
}

class CardDrawTest : public testing::ReadingTest {
 protected:
  // A layout of n positions with empty prefixes and pictures.
  void PlainLayout(int layoutNumber, int n) {
    session.layoutNumber = layoutNumber;
    session.layout = LayoutDefinition{};
    session.layout.title = "Test";
    session.layout.positionCount = n;
    // Index 0 holds the signifier's picture, so both vectors take n + 1 entries.
    session.layout.pictureLines.assign(n + 1, "");
    session.layout.cardPictures.resize(n + 1);
  }
  // A layout whose prefixes and picture lines are visible markers in the output.
  void MarkedLayout(int layoutNumber, int n, bool signifier) {
    PlainLayout(layoutNumber, n);
    // Like real pictures, each line is placed in the picture area, so that
    // its line end never scrolls the screen.
    session.layout.gridPrefix = "\x1b[10;10H<G>";
    session.layout.highlightPrefix = "\x1b[10;10H<H>";
    session.layout.placedPrefix = "\x1b[12;10H<P>";
    session.layout.pictureLines[0] = signifier ? "[S]" : "";
    for (int i = 1; i <= n; ++i) session.layout.pictureLines[i] = "[P" + std::to_string(i) + "]";
  }
  // Seeds the next draw so that it gives the orientation.
  void NextOrientation(int orientation) {
    // Tries seeds 1, 2, 3 and onward against a fully unused deck until DrawCard gives the wanted
    // orientation, then hands that seed to the fake io. Only the orientation is chosen here, not
    // the card.
    for (std::uint64_t seed = 1;; ++seed) {
      std::string used(kCardCount, ' ');
      if (DrawCard(seed, 78, 0, used).orientation == orientation) {
        io.SetSeed(seed);
        return;
      }
    }
  }
  void DealOne(int card, int position = 1) {
    // Every other card is marked used so the draw must return this one, and an Enter is queued for
    // the pause after the card is shown.
    OnlyCardLeft(card);
    io.QueueLocalKey("\r");
    progress.currentPosition = position;
    DealCard(door, session, progress);
  }
  // The cursor position last set before the text first appears in the output.
  std::string LocateBefore(const std::string& text) {
    // Takes the output up to the first occurrence of the text and returns the last cursor move in
    // it as "row;col", or an empty string if there is none. If the text never appears, the whole
    // output is searched.
    const auto found =
        Matches(io.localOutput.substr(0, io.localOutput.find(text)), "\x1b\\[(\\d+;\\d+)H");
    return found.empty() ? "" : found.back();
  }
  // Every card whose name appears in the output, in order.
  std::vector<int> CardsShown() {
    std::vector<int> cards;
    // Fixture cards are named "Card" plus a two-letter code, which CardFromCode turns back into a
    // card number.
    for (const auto& code : Matches(io.localOutput, "Card ([A-Z][a-z])")) {
      cards.push_back(CardFromCode(code));
    }
    return cards;
  }
  // The positions highlighted, in order.
  std::vector<int> Highlighted() { return Numbers(Matches(io.localOutput, "<H>\\[P(\\d+)\\]")); }
  int Occurrences(const std::string& text) {
    // Matches returns capture group 1, so wrapping the pattern in a group makes it count whole
    // matches.
    return static_cast<int>(Matches(io.localOutput, "(" + text + ")").size());
  }

  static std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression);
         it != std::sregex_iterator(); ++it) {
      found.push_back((*it)[1]);
    }
    return found;
  }
  static std::vector<int> Numbers(const std::vector<std::string>& texts) {
    std::vector<int> numbers;
    for (const auto& t : texts) numbers.push_back(std::stoi(t));
    return numbers;
  }

  // One progress object is shared by every DealOne in a test, so later deals see what earlier ones
  // left.
  DealProgress progress;
};

TEST_F(CardDrawTest, ColourCardFillsThePanelAndTheMeaningArea) {
  PlainLayout(3, 7);
  session.cardsInAnsi = true;
  NextOrientation(1);
  DealOne(5);
  // "Card Ae" is seven characters: g = (27 - 11) \ 2 = 8, so the box starts at column 59.
  EXPECT_EQ(ScreenText(2, 52, 25), Repeat(kRule, 7) + "\xB7 Card Ae \xD6" + Repeat(kRule, 7));
  EXPECT_EQ(io.screen.cell(2, 52).attribute, 14);
  EXPECT_EQ(io.screen.cell(2, 61).attribute, 15);
  EXPECT_EQ(ScreenText(3, 52, 25), "Description of Ae.       ");
  EXPECT_EQ(io.screen.cell(3, 52).attribute, 14);
  EXPECT_EQ(ScreenText(19, 2, 48), "Upright Ae." + std::string(37, ' '));
  EXPECT_EQ(io.screen.cell(19, 2).attribute, 15);
  EXPECT_EQ(ScreenText(3, 51, 1), " ");
  EXPECT_EQ(LocateBefore("Press any key"), "23;2");
  EXPECT_EQ(session.deal.readingScore, 1);
  // Card 5 sits at index 4 because usedCards counts from zero.
  EXPECT_EQ(session.deal.usedCards[4], 'X');
}

TEST_F(CardDrawTest, AShorterDescriptionBlanksThePanelRowsLeftBelowIt) {
  PlainLayout(3, 7);
  session.cardsInAnsi = true;
  // In the 25-column panel two ten-letter words fit per line, taking 21 columns where three would
  // need 32. So 6, 4 and 1 words take three, two and one lines from row 3.
  SetCard(5, "Five", Words(6), " 0Up.", " 0Down.");   // three panel lines
  SetCard(6, "Six", Words(4), " 0Up.", " 0Down.");    // two panel lines
  SetCard(7, "Seven", Words(1), " 0Up.", " 0Down.");  // one panel line
  DealOne(5);
  EXPECT_EQ(ScreenText(5, 52, 25), std::string(10, 'e') + " " + std::string(10, 'f') + "    ");
  DealOne(6);
  EXPECT_EQ(ScreenText(4, 52, 25), std::string(10, 'c') + " " + std::string(10, 'd') + "    ");
  // The shorter description blanks row 5 in the panel's attribute instead of leaving the longer
  // card's words there.
  EXPECT_EQ(ScreenText(5, 52, 25), std::string(25, ' '));
  EXPECT_EQ(io.screen.cell(5, 52).attribute, 14);
  // Rows below the longest description so far were never written and stay so.
  io.screen.Print("\x1b[6;52H######");
  DealOne(7);
  EXPECT_EQ(ScreenText(3, 52, 25), std::string(10, 'a') + std::string(15, ' '));
  EXPECT_EQ(ScreenText(4, 52, 25), std::string(25, ' '));
  EXPECT_EQ(ScreenText(6, 52, 6), "######");
}

TEST_F(CardDrawTest, TheMeaningAreaIsBlankedOrRuledByTheLinesWritten) {
  struct Case {
    int lines;
    std::string row20, row21, row22;
    int attribute22;
  } cases[] = {
      {1, "####", "####", "####", 7},
      {2, "eeee", "    ", "####", 7},
      {3, "eeee", "iiii", Repeat(kRule, 4), 9},
      {4, "eeee", "iiii", "mmmm", 15},
  };
  PlainLayout(3, 7);
  session.cardsInAnsi = true;
  // Before each case the attributes are reset and rows 19 to 22 are filled with '#', so anything
  // the deal leaves alone shows as '#' with attribute 7. Each four-word line starts with a new
  // letter: a-d, then e-h, i-l and m-p, which gives the expected rows.
  for (const auto& c : cases) {
    io.screen.Print("\x1b[0m");
    for (int row = 19; row <= 22; ++row) {
      io.screen.Print("\x1b[" + std::to_string(row) + ";2H" + std::string(48, '#'));
    }
    // Both meanings get the same text, so the orientation drawn does not matter.
    SetCard(9, "Nine", "Short.", " 0" + Words(4 * c.lines), " 0" + Words(4 * c.lines));
    DealOne(9);
    EXPECT_EQ(ScreenText(19, 2, 4), "aaaa") << c.lines;
    EXPECT_EQ(ScreenText(20, 2, 4), c.row20) << c.lines;
    EXPECT_EQ(ScreenText(21, 2, 4), c.row21) << c.lines;
    EXPECT_EQ(ScreenText(22, 2, 4), c.row22) << c.lines;
    EXPECT_EQ(io.screen.cell(22, 2).attribute, c.attribute22) << c.lines;
    if (c.lines == 2) {
      EXPECT_EQ(ScreenText(21, 2, 48), std::string(48, ' '));
    }
    if (c.lines == 3) {
      EXPECT_EQ(ScreenText(22, 2, 48), Repeat(kRule, 48));
    }
    // Nothing spills over the left edge or into the panel.
    EXPECT_EQ(ScreenText(22, 50, 2), "  ") << c.lines;
  }
}

TEST_F(CardDrawTest, CelticCrossShowsAReversedCardReversedButReadsItUpright) {
  // Without ANSI the card is printed as framed rows from row 1: a heading, then the description
  // and the meaning joined by two blanks.
  door.AnsiMode = false;
  PlainLayout(5, 10);
  NextOrientation(2);
  SetCard(7, "Seven", "Seven.", " 2Good things.", "-2Bad things.");
  DealOne(7);
  EXPECT_EQ(io.screen.RowText(1).substr(0, 78), Repeat(kDouble, 78));
  EXPECT_EQ(io.screen.RowText(2).substr(0, 78), door::CenterText("Seven, Reversed", 78));
  EXPECT_EQ(io.screen.RowText(3).substr(0, 78), Repeat(kRule, 78));
  EXPECT_EQ(io.screen.RowText(4).substr(0, 78), "Seven.  Good things." + std::string(58, ' '));
  EXPECT_EQ(io.screen.RowText(5).substr(0, 78), Repeat(kDouble, 78));
  // The score of 2 comes from the upright meaning, although the card was drawn reversed.
  EXPECT_EQ(session.deal.readingScore, 2);
}

TEST_F(CardDrawTest, ColourCelticCrossPlacesTheReversedPictureThenTheUprightOne) {
  MarkedLayout(5, 10, true);
  session.cardsInAnsi = true;
  session.layout.cardPictures[1] = {"", "UP", "DOWN"};
  NextOrientation(2);
  DealOne(7);
  const std::string& out = io.localOutput;
  const size_t pause = out.find("Press any key");
  // The reversed picture is placed before the pause. After the pause the position is redrawn in
  // the grid and the upright picture is placed over it.
  EXPECT_LT(out.find("<P>DOWN"), pause);
  EXPECT_GT(out.find("<G>[P1]"), pause);
  EXPECT_GT(out.find("<P>UP"), out.find("<G>[P1]"));
  EXPECT_EQ(session.deal.readingScore, 1);
}

TEST_F(CardDrawTest, OtherLayoutsReadAReversedCardReversed) {
  door.AnsiMode = false;
  PlainLayout(1, 7);
  NextOrientation(2);
  // The position's meaning stored in the deal is printed below the heading.
  session.deal.currentMeaning = "This position represents the past influences in your life.  ";
  DealOne(7);
  EXPECT_EQ(io.screen.RowText(2).substr(0, 78), door::CenterText("Card Ag, Reversed", 78));
  EXPECT_NE(io.screen.RowText(4).find("This position represents the past"), std::string::npos);
  EXPECT_NE(io.localOutput.find("Reversed Ag."), std::string::npos);
  // Outside layout 5, a reversed card adds its reversed score, -1 here.
  EXPECT_EQ(session.deal.readingScore, -1);
}

TEST_F(CardDrawTest, TwentyOneCardSpreadDealsColumnByColumnWithoutRepeatsOrTheSignifier) {
  MarkedLayout(2, 21, true);
  session.cardsInAnsi = true;
  session.signifierCard = 36;
  for (int c = 1; c <= kCardCount; ++c) {
    SetCard(c, "Card " + CardCode(c), "Description of " + CardCode(c) + ".",
            " 2Upright " + CardCode(c) + ".", "-1Reversed " + CardCode(c) + ".");
  }
  // Twenty-one positions plus the signifier each pause once, so 22 Enter keys are queued.
  for (int i = 0; i < 22; ++i) io.QueueLocalKey("\r");
  io.SetSeed(500);
  DealLayout(door, session);
  // A fresh seed for every card, never the clock's second shared by quick draws.
  EXPECT_EQ(io.FreshSeed(), 521u);
  // Positions go column by column down three rows of seven: 1, 8 and 15, then 2, 9 and 16.
  EXPECT_EQ(Highlighted(), (std::vector<int>{1,  8, 15, 2,  9, 16, 3,  10, 17, 4, 11,
                                             18, 5, 12, 19, 6, 13, 20, 7,  14, 21}));
  const std::vector<int> cards = CardsShown();
  ASSERT_EQ(cards.size(), 22u);
  // The signifier, card 36, is shown first; 22 distinct cards and 22 'X' marks show that no card
  // is dealt twice.
  EXPECT_EQ(cards[0], 36);
  std::set<int> distinct(cards.begin(), cards.end());
  EXPECT_EQ(distinct.size(), 22u);
  EXPECT_EQ(std::count(session.deal.usedCards.begin(), session.deal.usedCards.end(), 'X'), 22);
  // Each card adds 2 upright and -1 reversed; the signifier adds nothing.
  const int upright = Occurrences("Upright [A-Z][a-z]\\.");
  const int reversed = Occurrences("Reversed [A-Z][a-z]\\.");
  EXPECT_EQ(upright + reversed, 21);
  EXPECT_EQ(session.deal.readingScore, 2 * upright - reversed);
}

TEST_F(CardDrawTest, SignifierIsShownInItsOwnBoxAndAddsNothing) {
  MarkedLayout(5, 10, true);
  session.cardsInAnsi = true;
  session.signifierCard = 36;
  SetCard(36, "King of Cups", "A fair-haired mature man.", " 2x", " 2x");
  io.QueueLocalKey("\r");
  ShowSignifier(door, session, progress);
  // "King of Cups" is 12 characters: g = (27 - 16) \ 2 = 5, the box starts at 56.
  EXPECT_EQ(ScreenText(2, 52, 25), Repeat(kRule, 4) + "\xBD King of Cups \xD3" + Repeat(kRule, 5));
  EXPECT_EQ(io.screen.cell(2, 52).attribute, 4);
  EXPECT_EQ(io.screen.cell(2, 58).attribute, 15);
  EXPECT_EQ(ScreenText(3, 52, 25), "A fair-haired mature man.");
  EXPECT_EQ(progress.boxBottom, 4);
  EXPECT_EQ(session.deal.usedCards[35], 'X');
  EXPECT_EQ(session.deal.readingScore, 0);
  // The signifier's picture is highlighted before the pause and drawn in the grid after it, as a
  // dealt card is.
  EXPECT_LT(io.localOutput.find("<H>[S]"), io.localOutput.find("Press any key"));
  EXPECT_GT(io.localOutput.find("<G>[S]"), io.localOutput.find("Press any key"));
}

TEST_F(CardDrawTest, PlainSevenPointedStarHeadsEachCardWithItsDay) {
  door.AnsiMode = false;
  PlainLayout(3, 7);
  // The fake clock gives noon on a Wednesday, so the first card is headed Thursday and the seventh
  // Wednesday.
  io.SetClock(12 * 3600, "12-09-2026");  // a Wednesday
  for (int i = 0; i < 7; ++i) io.QueueLocalKey("\r");
  DealLayout(door, session);
  size_t at = 0;
  for (const char* day :
       {"Thursday - Card ", "Friday - Card ", "Saturday - Card ", "Sunday - Card ",
        "Monday - Card ", "Tuesday - Card ", "Wednesday - Card "}) {
    // Each search starts where the previous day was found, so the headings must appear in this
    // order.
    at = io.localOutput.find(day, at);
    ASSERT_NE(at, std::string::npos) << day;
  }
}

TEST_F(CardDrawTest, ColourCircularSpreadDealsTheCentreFirstAndLabelsTheMonths) {
  MarkedLayout(4, 13, false);
  session.cardsInAnsi = true;
  io.SetClock(12 * 3600, "12-09-2026");
  for (int i = 0; i < 13; ++i) io.QueueLocalKey("\r");
  DealLayout(door, session);
  // Position 13 is the centre and is dealt first. The twelve months follow from January 2027, the
  // month after the clock's December 2026.
  EXPECT_EQ(Highlighted(), (std::vector<int>{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_LT(io.localOutput.find("January 2027"), io.localOutput.find("February 2027"));
  // The last month, December 2027, is boxed at row 18, column 3, with the box's corners and rule
  // around the month.
  EXPECT_EQ(ScreenText(18, 3, 20), "\xB7 December 2027 \xD6" + Repeat(kRule, 3));
  EXPECT_EQ(io.screen.cell(18, 3).attribute, 4);
  EXPECT_EQ(io.screen.cell(18, 5).attribute, 15);
  EXPECT_EQ(LocateBefore("January 2027"), "18;3");
  // DealPlan labels the centre "Signifier" but marks that label as not shown in the row, and no
  // signifier is dealt here, so the word never appears.
  EXPECT_EQ(io.localOutput.find("Signifier"), std::string::npos);
}

}  // namespace
}  // namespace reading
