#include "terminal_screen.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

TEST(TerminalScreen, FollowsCursorMovesAndErasesAndReadsPastColours) {
  struct Case {
    const char* what;
    const char* output;
    int row;
    const char* rowStart;
  } cases[] = {
      {"text and CR LF", "ab\r\ncd", 2, "cd "},
      {"cursor position", "\x1b[3;5Hxy", 3, "    xy "},
      {"blanks skipped by moves", "Name?\x1b[1;7Hz", 1, "Name? z"},
      {"colours read past", "\x1b[0;1;33;44mA\x1b[0mB", 1, "AB "},
      {"backspace and cursor left", "abc\b\x1b[DX", 1, "aXc"},
      {"erase line from cursor", "abcdef\x1b[1;3H\x1b[K", 1, "ab    "},
      {"clear screen", "abc\x1b[2J", 1, "   "},
      {"private modes ignored", "\x1b[?25l\x1b[?7lok", 1, "ok "},
      {"UTF-8 glyph back to its code-page-437 cell", "\xe2\x96\x88x", 1, "\xdbx "},
      {"glyph with no code-page-437 cell", "\xe2\x82\xacx", 1, "?x "},
      {"split sequence", "\x1b[2", 1, " "},
  };
  for (const auto& c : cases) {
    TerminalScreen screen;
    screen.Feed(c.output);
    EXPECT_TRUE(screen.Row(c.row).starts_with(c.rowStart)) << c.what << ": " << screen.Row(c.row);
  }
}

TEST(TerminalScreen, KeepsTheColoursEachCellWasDrawnWith) {
  TerminalScreen screen;
  screen.Feed("\x1b[0;1;33;44mA\x1b[0;30;47mB\x1b[0mC\x1b[0;5;31mD\x1b[mE");
  EXPECT_EQ(screen.Attribute(1, 1), 0x1E);  // yellow on blue
  EXPECT_EQ(screen.Attribute(1, 2), 0x70);  // black on white
  EXPECT_EQ(screen.Attribute(1, 3), 0x07);
  EXPECT_EQ(screen.Attribute(1, 4), 0x84);  // blinking red
  EXPECT_EQ(screen.Attribute(1, 5), 0x07);
}

TEST(TerminalScreen, KeepsRowsScrolledOffTheTop) {
  TerminalScreen screen;
  screen.Feed("first\x1b[25;1H\r\nlast");
  EXPECT_EQ(screen.Row(24).substr(0, 4), "    ");
  EXPECT_EQ(screen.Row(25).substr(0, 4), "last");
  EXPECT_TRUE(screen.Shows("first"));
  EXPECT_FALSE(screen.Shows("absent"));
}

TEST(TerminalScreen, ScrollsOnlyTheScrollRegion) {
  // How the console scrolls the text window: rows 1-23 move, the status lines stay.
  TerminalScreen screen;
  screen.Feed("top\x1b[2;1Hsecond\x1b[24;1Hstatus\x1b[1;23r\x1b[23;1H\nnew\x1b[r");
  EXPECT_EQ(screen.Row(1).substr(0, 6), "second");
  EXPECT_EQ(screen.Row(23).substr(0, 3), "new");
  EXPECT_EQ(screen.Row(24).substr(0, 6), "status");
  EXPECT_TRUE(screen.Shows("top"));
}

TEST(TerminalScreen, CarriesASequenceOverFeeds) {
  TerminalScreen screen;
  screen.Feed("\x1b[2");
  screen.Feed(";3Hq");
  EXPECT_EQ(screen.Row(2).substr(0, 3), "  q");
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorCol(), 4);
}

}  // namespace
}  // namespace e2e
