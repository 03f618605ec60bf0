#include "platform/console_view.h"

#include <algorithm>

#include "platform/screen_model.h"

namespace platform {

namespace {

constexpr int kStatusRows = ScreenModel::kRows - ScreenModel::kWindowRows;

}  // namespace

int ConsoleView::ScreenRow(int terminalRow) const {
  if (terminalRow >= 1 && terminalRow <= textRows) return firstText + terminalRow - 1;
  if (terminalRow >= statusRow && terminalRow <= rows)
    return ScreenModel::kWindowRows + 1 + terminalRow - statusRow;
  return 0;
}

int ConsoleView::TerminalRow(int screenRow) const {
  if (screenRow > ScreenModel::kWindowRows) {
    const int row = statusRow + screenRow - ScreenModel::kWindowRows - 1;
    return row <= rows ? row : 0;
  }
  const int row = screenRow - firstText + 1;
  return row >= 1 && row <= textRows ? row : 0;
}

ConsoleView ViewFor(int terminalRows, int terminalCols, int cursorRow) {
  ConsoleView view;
  if (terminalCols > 0) view.cols = std::min(terminalCols, ScreenModel::kCols);
  if (terminalRows <= 0 || terminalRows >= ScreenModel::kRows) return view;
  view.rows = terminalRows;
  // One row left shows the caller's line (row 24); two or more show both.
  view.textRows = std::max(terminalRows - kStatusRows, 0);
  view.statusRow = std::max(terminalRows - kStatusRows + 1, 1);
  // The cursor's row at the bottom of the view where it can be, so the text
  // being written and the lines just above it stay in sight.
  const int cursor = std::clamp(cursorRow, 1, ScreenModel::kWindowRows);
  view.firstText =
      std::clamp(cursor - view.textRows + 1, 1, ScreenModel::kWindowRows - view.textRows + 1);
  return view;
}

}  // namespace platform
