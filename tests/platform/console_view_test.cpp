#include "platform/console_view.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct ViewCase {
  int rows, cols, cursorRow;
  ConsoleView want;
};

TEST(ConsoleView, SizesAndCursorRows) {
  const ViewCase cases[] = {
      // 25 rows or more: the whole screen at the top left.
      {25, 80, 23, {25, 80, 23, 1, 24}},
      {40, 100, 5, {25, 80, 23, 1, 24}},
      {0, 0, 12, {25, 80, 23, 1, 24}},  // size unknown
      // Fewer rows: the cursor's row at the bottom of the text rows...
      {24, 80, 23, {24, 80, 22, 2, 23}},
      {20, 60, 23, {20, 60, 18, 6, 19}},
      {20, 60, 10, {20, 60, 18, 1, 19}},
      {20, 60, 19, {20, 60, 18, 2, 19}},
      // ...and a cursor on a status row shows the window's last rows.
      {20, 60, 25, {20, 60, 18, 6, 19}},
      // Two rows or one: the status lines only, row 24 first.
      {2, 80, 10, {2, 80, 0, 11, 1}},
      {1, 40, 10, {1, 40, 0, 11, 1}},
  };
  for (const ViewCase& c : cases) {
    const ConsoleView view = ViewFor(c.rows, c.cols, c.cursorRow);
    EXPECT_EQ(view.rows, c.want.rows) << c.rows << "x" << c.cols << " at " << c.cursorRow;
    EXPECT_EQ(view.cols, c.want.cols) << c.rows << "x" << c.cols << " at " << c.cursorRow;
    EXPECT_EQ(view.textRows, c.want.textRows) << c.rows << "x" << c.cols << " at " << c.cursorRow;
    if (view.textRows > 0) {
      EXPECT_EQ(view.firstText, c.want.firstText)
          << c.rows << "x" << c.cols << " at " << c.cursorRow;
    }
    EXPECT_EQ(view.statusRow, c.want.statusRow) << c.rows << "x" << c.cols << " at " << c.cursorRow;
  }
}

TEST(ConsoleView, RowsMapBothWays) {
  const ConsoleView view = ViewFor(20, 80, 23);
  EXPECT_EQ(view.ScreenRow(1), 6);
  EXPECT_EQ(view.ScreenRow(18), 23);
  EXPECT_EQ(view.ScreenRow(19), 24);
  EXPECT_EQ(view.ScreenRow(20), 25);
  EXPECT_EQ(view.ScreenRow(21), 0);
  EXPECT_EQ(view.TerminalRow(5), 0);
  EXPECT_EQ(view.TerminalRow(6), 1);
  EXPECT_EQ(view.TerminalRow(24), 19);
  EXPECT_EQ(view.TerminalRow(25), 20);

  const ConsoleView one = ViewFor(1, 80, 23);
  EXPECT_EQ(one.ScreenRow(1), 24);
  EXPECT_EQ(one.TerminalRow(24), 1);
  EXPECT_EQ(one.TerminalRow(25), 0);
  EXPECT_EQ(one.TerminalRow(23), 0);

  const ConsoleView full = ViewFor(30, 80, 1);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(full.ScreenRow(row), row);
    EXPECT_EQ(full.TerminalRow(row), row);
  }
  EXPECT_EQ(full.ScreenRow(26), 0);
}

}  // namespace
}  // namespace platform
