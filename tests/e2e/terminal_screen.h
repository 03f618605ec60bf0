#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a terminal shows after a program's output: a grid of cells (80 x 25
// unless told otherwise) of a code-page-437 character and a PC colour attribute, enough to read a
// door's console in end-to-end tests. It follows text, CR, LF, BS, the cursor and erase sequences
// (CUP/HVP, CUU/CUD/CUF/CUB, ED, EL) and colours (SGR); other modes are read past. A UTF-8 glyph
// takes one cell and is turned back into the code-page-437 character the console drew it for ('?'
// when none). Text stops at the right edge (the door's console turns autowrap off), LF on the
// bottom row of the scroll region (ESC [ top ; bottom r) scrolls that region, and rows scrolled off
// the top of the screen are kept, as a terminal's scrollback.
namespace e2e {

class TerminalScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  explicit TerminalScreen(int rows = kRows, int cols = kCols);
  // The terminal took a new size: what fits stays, the scroll region is reset.
  void Resize(int rows, int cols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Feeds more output; sequences split across calls are carried over.
  void Feed(std::string_view bytes);
  // One row as code-page-437 characters, trailing blanks included.
  std::string Row(int row) const;  // 1-based
  // The PC attribute a cell was drawn with (7 is white on black).
  int Attribute(int row, int col) const { return cells_[row - 1][col - 1].attribute; }
  // True when some row, or a row scrolled off the top, holds the text.
  bool Shows(std::string_view text) const;
  int cursorRow() const { return row_ + 1; }
  int cursorCol() const { return col_ + 1; }

 private:
  struct Cell {
    char ch = ' ';
    int attribute = 7;
  };

  void Put(char ch);
  void Colours();
  void Control(char c);
  void Sequence(char final);
  void LineFeed();
  int Param(size_t index, int fallback) const;

  enum class State { kText, kEscape, kControl, kGlyph };
  int rows_;
  int cols_;
  std::vector<std::vector<Cell>> cells_;
  int attribute_ = 7;
  int row_ = 0;
  int col_ = 0;
  int top_ = 0;  // the scroll region, 0-based rows
  int bottom_ = 0;
  State state_ = State::kText;
  std::string params_;
  std::string glyph_;
  int glyphLeft_ = 0;
  std::vector<std::string> scrollback_;
};

}  // namespace e2e
