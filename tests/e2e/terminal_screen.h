#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// What a terminal shows after a program's output: an 80 x 25 grid of glyphs,
// enough to read a door's console in end-to-end tests. It follows text, CR,
// LF, BS and the cursor and erase sequences (CUP/HVP, CUU/CUD/CUF/CUB, ED, EL);
// colours and modes are read past. UTF-8 glyphs take one cell each. Text stops
// at the right edge (the door's console turns autowrap off), LF on the bottom
// row of the scroll region (ESC [ top ; bottom r) scrolls that region, and rows
// scrolled off the top of the screen are kept, as a terminal's scrollback.
namespace e2e {

class TerminalScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  TerminalScreen();
  // Feeds more output; sequences split across calls are carried over.
  void Feed(std::string_view bytes);
  // One row as text, trailing blanks included (UTF-8 glyphs as they came).
  std::string Row(int row) const;  // 1-based
  // True when some row, or a row scrolled off the top, holds the text.
  bool Shows(std::string_view text) const;
  int cursorRow() const { return row_ + 1; }
  int cursorCol() const { return col_ + 1; }

 private:
  void Put(std::string glyph);
  void Control(char c);
  void Sequence(char final);
  void LineFeed();
  int Param(size_t index, int fallback) const;

  enum class State { kText, kEscape, kControl, kGlyph };
  std::array<std::array<std::string, kCols>, kRows> cells_;
  int row_ = 0;
  int col_ = 0;
  int top_ = 0;  // the scroll region, 0-based rows
  int bottom_ = kRows - 1;
  State state_ = State::kText;
  std::string params_;
  std::string glyph_;
  int glyphLeft_ = 0;
  std::vector<std::string> scrollback_;
};

}  // namespace e2e
