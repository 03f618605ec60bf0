#include "door/output.h"

#include "door_fixture.h"

namespace door {
namespace {

using TerminalTest = DoorTest;

TEST(ColorAttr, PutsBlinkingForegroundsIntoTheBlinkBit) {
  struct Case {
    int fore, back, attribute;
  } cases[] = {
      {7, 0, 7}, {14, 1, 30}, {0, 7, 112}, {16, 0, 128}, {31, 0, 143}, {15, 7, 127}, {23, 1, 151},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorAttr(c.fore, c.back), c.attribute) << c.fore << "," << c.back;
}

TEST_F(TerminalTest, AnsiColorStartsWithResetThenBoldBlinkForeBack) {
  struct Case {
    int attribute;
    const char* sequence;
  } cases[] = {
      {7, "\x1b[0;37;40m"},      {30, "\x1b[0;1;33;44m"}, {143, "\x1b[0;1;5;37;40m"},
      {112, "\x1b[0;30;47m"},    {0, "\x1b[0m"},          {8, "\x1b[0;1m"},
      {128, "\x1b[0;5m"},        {1, "\x1b[0;34;40m"},    {0x46, "\x1b[0;33;41m"},
      {0x5c, "\x1b[0;1;31;45m"}, {0x32, "\x1b[0;32;46m"}, {0x63, "\x1b[0;36;43m"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiColor(door, c.attribute), c.sequence) << c.attribute;
}

TEST_F(TerminalTest, WithoutAnsiThereAreNoSequences) {
  door.AnsiMode = false;
  EXPECT_EQ(AnsiColor(door, 30), "");
  EXPECT_EQ(AnsiLocate(door, 2, 51), "");
  EXPECT_EQ(AnsiLocate(door, 0, 5), "");
}

TEST_F(TerminalTest, AnsiLocateHomesWhenRowOrColumnIsZero) {
  struct Case {
    int row, col;
    const char* sequence;
  } cases[] = {
      {0, 5, "\x1b[H"},      {5, 0, "\x1b[H"},    {0, 0, "\x1b[H"},
      {2, 51, "\x1b[2;51H"}, {1, 1, "\x1b[1;1H"}, {70000, 70000, "\x1b[70000;70000H"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiLocate(door, c.row, c.col), c.sequence);
}

TEST(CenterText, SetsTextInBlanksOrGivesNothingWhenItDoesNotFit) {
  struct Case {
    const char* text;
    int width;
    const char* centred;
  } cases[] = {
      {"ab", 6, "  ab  "}, {"abc", 4, "abc "}, {"abc", 3, ""}, {"abcd", 3, ""},
      {"ab", 0, ""},       {"ab", -4, ""},     {"", 5, ""},    {"a", 2, "a "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CenterText(c.text, c.width), c.centred) << c.text << c.width;
}

TEST_F(TerminalTest, ColorPrintSendsTheSameBytesToBothSidesWithBackspaceMovedLocally) {
  struct Case {
    bool ansi;
    Attribute attribute;
    Newline newline;
    const char* text;
    const char* line;
    const char* local;
  } cases[] = {
      {true, Colour::LightGrey, Newline::Yes, "Hi", "\x1b[0;37;40mHi\r\n", "\x1b[0;37;40mHi\r\n"},
      {true, kSameColour, Newline::Yes, "", "\r\n", "\r\n"},
      {true, Colour::LightGrey, Newline::No, "", "\x1b[0;37;40m", "\x1b[0;37;40m"},
      {true, Attribute(Colour::Yellow, Colour::Blue), Newline::Yes, "x", "\x1b[0;1;33;44mx\r\n",
       "\x1b[0;1;33;44mx\r\n"},
      {true, kSameColour, Newline::No, "a\b", "a\b", "a\x1b[D"},
      {false, Attribute(Colour::Yellow, Colour::Blue), Newline::No, "a\b \b", "a\b \b",
       "a\x1b[D \x1b[D"},
      {false, kSameColour, Newline::Yes, "plain", "plain\r\n", "plain\r\n"},
  };
  for (const auto& c : cases) {
    door.AnsiMode = c.ansi;
    ClearRecords();
    ColorPrint(door, c.attribute, c.newline, c.text);
    EXPECT_EQ(io.lineOutput, c.line) << c.text;
    EXPECT_EQ(io.localOutput, c.local) << c.text;
  }
}

TEST_F(TerminalTest, ColorPrintResendsTheColourAndTracksIt) {
  ColorPrint(door, Attribute(Colour::Yellow, Colour::Blue), Newline::No, "a");
  ColorPrint(door, Attribute(Colour::Yellow, Colour::Blue), Newline::No, "b");
  EXPECT_EQ(io.lineOutput, "\x1b[0;1;33;44ma\x1b[0;1;33;44mb");
  EXPECT_EQ(door.CurFore, 14);
  EXPECT_EQ(door.CurBack, 1);
  ColorPrint(door, Attribute::Blinking(Colour::White), Newline::No, "");
  EXPECT_EQ(door.CurFore, 31);
  EXPECT_EQ(door.CurBack, 0);
}

TEST_F(TerminalTest, WithoutAnsiTheColourStaysAsItWas) {
  door.AnsiMode = false;
  ColorPrint(door, Attribute(Colour::Yellow, Colour::Blue), Newline::No, "a");
  EXPECT_EQ(door.CurFore, 7);
  EXPECT_EQ(door.CurBack, 0);
}

TEST_F(TerminalTest, LocalModeSendsNothingOnTheLine) {
  door.LocalMode = true;
  ColorPrint(door, Colour::LightGrey, Newline::Yes, "Hello");
  ClearScreen(door);
  EXPECT_EQ(io.lineOutput, "");
  EXPECT_EQ(io.localOutput, "\x1b[0;37;40mHello\r\n\f");
}

TEST_F(TerminalTest, ClearScreenSendsAFormFeedToTheCaller) {
  ColorPrint(door, Colour::LightGrey, Newline::Yes, "text");
  ClearScreen(door);
  // With ANSI on, clear-screen-and-home follows for terminals that take a form
  // feed as a line feed.
  EXPECT_TRUE(io.lineOutput.ends_with("text\r\n\f\x1b[2J\x1b[H"));
  EXPECT_EQ(io.screen.cursorRow(), 1);
  EXPECT_EQ(io.screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(io.localOutput.find("\x1b[2J"), std::string::npos);
}

TEST_F(TerminalTest, ClearScreenWithoutAnsiIsTheFormFeedAlone) {
  door.AnsiMode = false;
  io.lineOutput.clear();
  ClearScreen(door);
  EXPECT_EQ(io.lineOutput, "\f");
}

TEST_F(TerminalTest, CarrierLossEndsThePrintBeforeAnythingIsSent) {
  io.SetCarrier(false);
  EXPECT_EQ(ExitCodeOf([&] { ColorPrint(door, Colour::LightGrey, Newline::Yes, "lost"); }), 7);
  EXPECT_EQ(io.lineOutput, "");
  EXPECT_EQ(io.localOutput.find("lost\r\n"), std::string::npos);
  EXPECT_FALSE(io.LineIsOpen());
}

}  // namespace
}  // namespace door
