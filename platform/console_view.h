#pragma once

// Which part of the 80 x 25 screen a terminal of a given size shows, and where.
// A terminal of 25 rows or more shows the screen at its top left. A smaller one
// keeps the two status lines on its last two rows and shows above them as many
// text-window rows as fit, the ones nearest the cursor. Columns beyond the
// terminal's width are clipped.
namespace platform {

struct ConsoleView {
  int rows = 25;       // terminal rows that show part of the screen
  int cols = 80;       // screen columns shown
  int textRows = 23;   // text-window rows shown, at the top of the terminal
  int firstText = 1;   // the screen row shown on terminal row 1
  int statusRow = 24;  // the terminal row that shows screen row 24

  // The screen row shown on a terminal row, 0 for none.
  int ScreenRow(int terminalRow) const;
  // The terminal row that shows a screen row, 0 when it is not shown.
  int TerminalRow(int screenRow) const;
  bool operator==(const ConsoleView&) const = default;
};

// The view for a terminal of the size given (a size of 0 or less counts as
// unknown: 80 x 25) with the screen's cursor on the row given.
ConsoleView ViewFor(int terminalRows, int terminalCols, int cursorRow);

}  // namespace platform
