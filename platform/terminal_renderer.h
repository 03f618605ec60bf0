#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_view.h"
#include "platform/screen_model.h"

// Computes the bytes that make a real terminal (ANSI colours, UTF-8 or plain
// ASCII) show a ScreenModel through the ConsoleView its size gives. It
// remembers what the terminal shows and sends only the difference; when the
// shown text rows moved up (the window scrolled, or the view followed the
// cursor), it scrolls them inside a scroll region first, so the status lines
// stay where they are.
namespace platform {

enum class GlyphSet { kUtf8, kAscii };

class TerminalRenderer {
 public:
  explicit TerminalRenderer(GlyphSet glyphs = GlyphSet::kUtf8);

  // The output that brings the terminal from its last rendered state to the
  // model. The first call (and the first after Invalidate) repaints it all.
  std::string Render(const ScreenModel& model);
  // The terminal's content is unknown (start, resize): repaint everything next.
  void Invalidate();
  // The terminal's size in rows and columns (0 or less: unknown, 80 x 25). A
  // new size repaints everything at the next Render.
  void Resize(int rows, int cols);

  // Where the last Render left the terminal's cursor (1-based).
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  // The terminal row that shows the first status line (the second is below it).
  int statusRow() const { return view_.statusRow; }

  // The colour sequence for a PC attribute: reset, bold for bright
  // foregrounds, blink for bit 7, then foreground and background.
  static std::string AttributeSequence(int attribute);

 private:
  struct Shown {
    unsigned char ch = ' ';
    int attribute = -1;  // -1: unknown, so the cell is painted next time
  };

  void ScrollText(int lines, std::string& out);
  void PaintRow(const ScreenModel& model, int terminalRow, std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void PlaceCursor(const ScreenModel& model, std::string& out);
  void PutGlyph(unsigned char ch, std::string& out) const;

  GlyphSet glyphs_;
  int terminalRows_ = 0;
  int terminalCols_ = 0;
  ConsoleView view_;
  std::vector<std::vector<Shown>> shown_;  // by terminal row and column, 0-based
  bool known_ = false;
  std::uint64_t scrollCount_ = 0;
  int row_ = 0;  // terminal cursor, 0 when unknown
  int col_ = 0;
  int attribute_ = -1;  // attribute the terminal writes with, -1 when unknown
  int cursorVisible_ = -1;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
};

}  // namespace platform
