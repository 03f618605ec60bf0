#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ansi_parser.h"

// The local 80 x 25 text screen as plain data: cells of a code-page-437 byte and
// a PC text attribute, a 1-based cursor and its visibility. Rows 1-23 are the
// text window; rows 24-25 are status lines that printing never scrolls.
// The Linux console renders it to the terminal; tests assert on it directly.
namespace platform {

struct Cell {
  unsigned char ch = ' ';
  unsigned char attribute = 7;
  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kWindowRows = 23;

  ScreenModel();

  // The local print: control bytes, ANSI sequences and text, with a form feed
  // clearing the window and the window scrolling whenever the cursor reaches
  // row 24 or 25 (see Print's definition for every rule).
  void Print(std::string_view text);
  // Writes cells from (row, col) with the attribute; no cursor move, no scroll,
  // clipped at the end of the row (and ignored outside the screen).
  void VideoWrite(int row, int col, std::string_view text, int attribute);
  void SetCursor(int row, int col);  // clamped to the screen
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  // Blanks all 25 rows with attribute 7 and homes the cursor.
  void ClearAll();

  const Cell& cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  std::string RowText(int row) const;           // the 80 bytes of a row
  int attribute() const { return attribute_; }  // attribute for the next text
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  // How many times rows 1-23 have scrolled up by one line since construction.
  std::uint64_t scrollCount() const { return scrollCount_; }

 private:
  void PrintByte(unsigned char byte);
  void PutGlyph(unsigned char byte);
  void ApplyEscape(const AnsiAction& action);
  void ApplyCsi(const AnsiAction& action);
  void ApplySgr(const AnsiAction& action);
  void EraseDisplay(int mode);
  void EraseLine(int mode);
  void ClearCells(int row, int fromCol, int toCol, int attribute);
  void ClearWindow(int attribute);
  void ScrollWindow(int attribute);
  void KeepOffStatusRows();
  void UpdateAttribute();

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  AnsiParser parser_;
  int row_ = 1;
  int col_ = 1;
  int savedRow_ = 1;
  int savedCol_ = 1;
  bool cursorVisible_ = true;
  std::uint64_t scrollCount_ = 0;

  // Colour state of the ANSI interpreter; attribute_ is derived from it.
  int foreground_ = 7;  // PC colour 0-7
  int background_ = 0;  // PC colour 0-7
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  int attribute_ = 7;
};

}  // namespace platform
