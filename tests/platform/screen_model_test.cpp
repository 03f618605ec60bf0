#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string Padded(std::string text) {
  text.resize(ScreenModel::kCols, ' ');
  return text;
}

struct Position {
  int row;
  int col;
};

// Cursor movement from a given start, one printed text per case.
struct CursorCase {
  const char* name;
  Position start;
  std::string text;
  Position expected;
};

class CursorMoves : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorMoves, EndWhereExpected) {
  const CursorCase& c = GetParam();
  ScreenModel screen;
  screen.SetCursor(c.start.row, c.start.col);
  screen.Print(c.text);
  EXPECT_EQ(screen.cursorRow(), c.expected.row);
  EXPECT_EQ(screen.cursorCol(), c.expected.col);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CursorMoves,
    testing::Values(CursorCase{"Return", {5, 40}, "\r", {5, 1}},
                    CursorCase{"LineFeedKeepsColumn", {5, 40}, "\n", {6, 40}},
                    CursorCase{"BackspaceStopsAtColumnOne", {5, 2}, "\b\b\b", {5, 1}},
                    CursorCase{"BellIgnored", {5, 2}, "\a", {5, 2}},
                    CursorCase{"TabFromOne", {1, 1}, "\t", {1, 9}},
                    CursorCase{"TabFromEight", {1, 8}, "\t", {1, 9}},
                    CursorCase{"TabFromNine", {1, 9}, "\t", {1, 17}},
                    CursorCase{"TabNearEndStopsAtEighty", {1, 75}, "\t", {1, 80}},
                    CursorCase{"CursorLeftIsBackspace", {3, 10}, "\x1b[D", {3, 9}},
                    CursorCase{"CursorLeftStopsAtOne", {3, 2}, "\x1b[5D", {3, 1}},
                    CursorCase{"CursorRight", {3, 10}, "\x1b[5C", {3, 15}},
                    CursorCase{"CursorRightClamped", {3, 10}, "\x1b[99C", {3, 80}},
                    CursorCase{"CursorUp", {10, 10}, "\x1b[3A", {7, 10}},
                    CursorCase{"CursorUpClamped", {2, 10}, "\x1b[9A", {1, 10}},
                    CursorCase{"CursorDown", {10, 10}, "\x1b[2B", {12, 10}},
                    CursorCase{"CursorUpZeroMovesOne", {10, 10}, "\x1b[0A", {9, 10}},
                    CursorCase{"HomeBare", {10, 10}, "\x1b[H", {1, 1}},
                    CursorCase{"Position", {10, 10}, "\x1b[2;51H", {2, 51}},
                    CursorCase{"PositionWithF", {10, 10}, "\x1b[7;3f", {7, 3}},
                    CursorCase{"RowOnly", {10, 10}, "\x1b[5H", {5, 1}},
                    CursorCase{"ColumnOnly", {10, 10}, "\x1b[;5H", {1, 5}},
                    CursorCase{"ZerosMeanOne", {10, 10}, "\x1b[0;0H", {1, 1}},
                    CursorCase{"ColumnClamped", {10, 10}, "\x1b[3;200H", {3, 80}},
                    // Rows 24-25 are reachable, but the next byte check puts the
                    // cursor back on row 23 (and scrolls).
                    CursorCase{"RowClampedThenKeptInWindow", {10, 10}, "\x1b[99;4H", {23, 4}},
                    CursorCase{"SaveRestore", {4, 4}, "\x1b[s\x1b[10;10Hab\x1b[u", {4, 4}},
                    CursorCase{"SaveRestoreEsc78",
                               {6, 7},
                               "\x1b"
                               "7\x1b[1;1Hxy\x1b"
                               "8",
                               {6, 7}},
                    CursorCase{"WrapAtEighty", {3, 79}, "ab", {4, 1}},
                    CursorCase{"WrapAtEightyImmediately", {3, 80}, "a", {4, 1}},
                    CursorCase{"UnknownSequenceSwallowed", {3, 3}, "\x1b[5n\x1b[1;2;3zq", {3, 4}},
                    CursorCase{"ControlInsideSequenceRuns", {3, 3}, "\x1b[1\r;5H", {1, 5}}),
    [](const testing::TestParamInfo<CursorCase>& c) { return std::string(c.param.name); });

TEST(ScreenModel, PrintsTextWithCurrentAttribute) {
  ScreenModel screen;
  screen.Print("\x1b[0;1;33;44mHi");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'H', 0x1e}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{'i', 0x1e}));
  EXPECT_EQ(screen.cell(1, 3), (Cell{' ', 7}));
}

TEST(ScreenModel, GlyphBytesBelowThirtyTwoArePrinted) {
  ScreenModel screen;
  screen.Print(std::string("\x01\x03\x0e\x1a\x7f\xdb", 6));
  EXPECT_EQ(screen.RowText(1).substr(0, 6), std::string("\x01\x03\x0e\x1a\x7f\xdb", 6));
  EXPECT_EQ(screen.cursorCol(), 7);
}

struct SgrCase {
  std::string sequence;
  int attribute;
};

class SgrMapping : public testing::TestWithParam<SgrCase> {};

TEST_P(SgrMapping, GivesPcAttribute) {
  ScreenModel screen;
  screen.Print("\x1b[0;35;42m");  // something other than the default first
  screen.Print(GetParam().sequence);
  EXPECT_EQ(screen.attribute(), GetParam().attribute) << GetParam().sequence.substr(1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SgrMapping,
    testing::Values(SgrCase{"\x1b[0;37;40m", 0x07}, SgrCase{"\x1b[0;1;33;44m", 0x1e},
                    SgrCase{"\x1b[0;1;5;37;40m", 0x8f}, SgrCase{"\x1b[0;30;47m", 0x70},
                    SgrCase{"\x1b[0m", 0x07}, SgrCase{"\x1b[m", 0x07}, SgrCase{"\x1b[0;1m", 0x0f},
                    SgrCase{"\x1b[0;5m", 0x87}, SgrCase{"\x1b[0;31m", 0x04},
                    SgrCase{"\x1b[0;32m", 0x02}, SgrCase{"\x1b[0;34m", 0x01},
                    SgrCase{"\x1b[0;36m", 0x03}, SgrCase{"\x1b[0;1;35;41m", 0x4d},
                    SgrCase{"\x1b[0;7m", 0x70}, SgrCase{"\x1b[0;1;31;46;7m", 0x4b},
                    SgrCase{"\x1b[0;1;5m\x1b[22m", 0x87}, SgrCase{"\x1b[0;1;5m\x1b[25m", 0x0f},
                    SgrCase{"\x1b[0;7m\x1b[27m", 0x07}, SgrCase{"\x1b[0;1;33;44m\x1b[39m", 0x1f},
                    SgrCase{"\x1b[0;1;33;44m\x1b[49m", 0x0e},
                    SgrCase{"\x1b[1;33m\x1b[4;38m", 0x2e}));

TEST(ScreenModel, FormFeedClearsWindowWithAttributeUnderCursorAndHomes) {
  ScreenModel screen;
  screen.VideoWrite(24, 1, "status one", 0x1e);
  screen.VideoWrite(25, 1, "status two", 0x1e);
  screen.Print("\x1b[0;1;33;44mxyz\x1b[3;1Habc");
  screen.SetCursor(1, 2);  // over the blue 'y'
  screen.Print("\x1b[0;31m\f");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorCol(), 1);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(screen.RowText(row), Padded(""));
    EXPECT_EQ(screen.cell(row, 40).attribute, 0x1e);
  }
  EXPECT_EQ(screen.RowText(24), Padded("status one"));
  EXPECT_EQ(screen.RowText(25), Padded("status two"));
  EXPECT_EQ(screen.attribute(), 0x04);  // the colour state is not touched
}

// Fills the window with its row numbers and draws the status rows.
ScreenModel NumberedScreen() {
  ScreenModel screen;
  for (int row = 1; row <= 23; ++row) screen.VideoWrite(row, 1, "line " + std::to_string(row), 7);
  screen.VideoWrite(24, 1, "status 24", 0x1e);
  screen.VideoWrite(25, 1, "status 25", 0x1e);
  return screen;
}

TEST(ScreenModel, LineFeedOnRow23ScrollsWindowOnly) {
  ScreenModel screen = NumberedScreen();
  screen.SetCursor(23, 1);
  screen.Print("\x1b[0;44m\x1b[23;5HX\r\n");  // the colour is not what the new line takes
  EXPECT_EQ(screen.scrollCount(), 1u);
  EXPECT_EQ(screen.RowText(1), Padded("line 2"));
  EXPECT_EQ(screen.RowText(22), Padded("lineX23"));
  EXPECT_EQ(screen.RowText(23), Padded(""));
  EXPECT_EQ(screen.cell(23, 1).attribute, 7);  // attribute under the cursor, not the colour
  EXPECT_EQ(screen.RowText(24), Padded("status 24"));
  EXPECT_EQ(screen.RowText(25), Padded("status 25"));
  EXPECT_EQ(screen.cell(24, 1).attribute, 0x1e);
  EXPECT_EQ(screen.cursorRow(), 23);
  EXPECT_EQ(screen.cursorCol(), 1);
}

TEST(ScreenModel, NewLineTakesAttributeUnderCursor) {
  ScreenModel screen;
  screen.VideoWrite(23, 5, "#", 0x47);
  screen.SetCursor(23, 5);
  screen.Print("\n");
  EXPECT_EQ(screen.cursorRow(), 23);
  EXPECT_EQ(screen.cursorCol(), 5);
  EXPECT_EQ(screen.cell(22, 5), (Cell{'#', 0x47}));
  EXPECT_EQ(screen.cell(23, 1), (Cell{' ', 0x47}));
}

TEST(ScreenModel, WrapInColumn80OfRow23ScrollsAtOnce) {
  ScreenModel screen = NumberedScreen();
  screen.SetCursor(23, 80);
  screen.Print("Z");
  EXPECT_EQ(screen.scrollCount(), 1u);
  EXPECT_EQ(screen.cell(22, 80).ch, 'Z');
  EXPECT_EQ(screen.cursorRow(), 23);
  EXPECT_EQ(screen.cursorCol(), 1);
}

TEST(ScreenModel, ManyLinesScrollOncePerLine) {
  ScreenModel screen = NumberedScreen();
  screen.Print("\f");
  for (int i = 1; i <= 30; ++i) screen.Print("row " + std::to_string(i) + "\r\n");
  EXPECT_EQ(screen.scrollCount(), 8u);  // 30 lines + the empty last one = 31 rows
  EXPECT_EQ(screen.RowText(1), Padded("row 9"));
  EXPECT_EQ(screen.RowText(22), Padded("row 30"));
  EXPECT_EQ(screen.RowText(24), Padded("status 24"));
}

TEST(ScreenModel, CursorOnStatusRowScrollsAfterNextByte) {
  ScreenModel screen = NumberedScreen();
  screen.SetCursor(24, 10);  // as a status-line writer might leave it
  screen.Print("x");
  EXPECT_EQ(screen.cell(24, 10).ch, 'x');  // written where the cursor stood
  EXPECT_EQ(screen.cursorRow(), 23);
  EXPECT_EQ(screen.cursorCol(), 11);
  EXPECT_EQ(screen.scrollCount(), 1u);
}

TEST(ScreenModel, EraseInDisplayAndLine) {
  struct Case {
    std::string sequence;
    std::string row4;
    std::string row5;
    std::string row6;
    Position cursor;
  };
  const Case cases[] = {
      {"\x1b[K", "abcd", "ab", "abcd", {5, 3}},
      {"\x1b[0K", "abcd", "ab", "abcd", {5, 3}},
      {"\x1b[1K", "abcd", "   d", "abcd", {5, 3}},
      {"\x1b[2K", "abcd", "", "abcd", {5, 3}},
      {"\x1b[J", "abcd", "ab", "", {5, 3}},
      {"\x1b[1J", "", "   d", "abcd", {5, 3}},
      {"\x1b[2J", "", "", "", {1, 1}},
  };
  for (const Case& c : cases) {
    ScreenModel screen = NumberedScreen();
    for (int row = 4; row <= 6; ++row) screen.VideoWrite(row, 1, "abcd    ", 7);
    screen.SetCursor(5, 3);
    screen.Print("\x1b[0;44m" + c.sequence);
    const std::string label = c.sequence.substr(1);
    EXPECT_EQ(screen.RowText(4), Padded(c.row4)) << label;
    EXPECT_EQ(screen.RowText(5), Padded(c.row5)) << label;
    EXPECT_EQ(screen.RowText(6), Padded(c.row6)) << label;
    EXPECT_EQ(screen.RowText(24), Padded("status 24")) << label;
    EXPECT_EQ(screen.cursorRow(), c.cursor.row) << label;
    EXPECT_EQ(screen.cursorCol(), c.cursor.col) << label;
  }
}

TEST(ScreenModel, EraseUsesCurrentAttribute) {
  ScreenModel screen;
  screen.Print("abc\x1b[1;2H\x1b[0;44m\x1b[K");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'a', 7}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{' ', 0x17}));
  EXPECT_EQ(screen.cell(1, 80), (Cell{' ', 0x17}));
  EXPECT_EQ(screen.RowText(1), Padded("a"));
}

TEST(ScreenModel, VideoWriteKeepsCursorAndClips) {
  ScreenModel screen;
  screen.SetCursor(10, 10);
  screen.VideoWrite(24, 78, " 45", 0x1e);
  screen.VideoWrite(25, 75, "ABCDEFGH", 0x1e);
  screen.VideoWrite(26, 1, "off the screen", 7);
  screen.VideoWrite(0, 1, "off the screen", 7);
  screen.VideoWrite(1, -1, "xyz", 0x1e);
  EXPECT_EQ(screen.cursorRow(), 10);
  EXPECT_EQ(screen.cursorCol(), 10);
  EXPECT_EQ(screen.scrollCount(), 0u);
  EXPECT_EQ(screen.RowText(24).substr(77), " 45");
  EXPECT_EQ(screen.RowText(25).substr(74), "ABCDEF");
  EXPECT_EQ(screen.cell(25, 80), (Cell{'F', 0x1e}));
  EXPECT_EQ(screen.RowText(1), Padded("z"));
}

TEST(ScreenModel, CursorVisibility) {
  ScreenModel screen;
  EXPECT_TRUE(screen.cursorVisible());
  screen.SetCursorVisible(false);
  EXPECT_FALSE(screen.cursorVisible());
  screen.Print("\x1b[?25h");
  EXPECT_TRUE(screen.cursorVisible());
  screen.Print("\x1b[?25l");
  EXPECT_FALSE(screen.cursorVisible());
}

TEST(ScreenModel, ClearAllBlanksStatusRowsToo) {
  ScreenModel screen = NumberedScreen();
  screen.SetCursor(9, 9);
  screen.ClearAll();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), Padded("")) << row;
  EXPECT_EQ(screen.cell(25, 80).attribute, 7);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorCol(), 1);
}

TEST(ScreenModel, SequenceSplitAcrossPrints) {
  ScreenModel screen;
  screen.Print("\x1b[0;1");
  screen.Print(";32mG\x1b");
  screen.Print("[D");
  EXPECT_EQ(screen.cell(1, 1), (Cell{'G', 0x0a}));
  EXPECT_EQ(screen.cursorCol(), 1);
}

}  // namespace
}  // namespace platform
