#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen_model.h"

// Computes the bytes that make a real terminal (UTF-8, ANSI colours) show a
// ScreenModel. It remembers what the terminal shows and sends only the
// difference; when the model's window scrolled, it scrolls rows 1-23 of the
// terminal inside a scroll region first, so rows 24-25 stay where they are.
namespace platform {

class TerminalRenderer {
 public:
  TerminalRenderer() { Invalidate(); }

  // The output that brings the terminal from its last rendered state to the
  // model. The first call (and the first after Invalidate) repaints it all.
  std::string Render(const ScreenModel& model);
  // The terminal's content is unknown (start, resize): repaint everything next.
  void Invalidate();

  // The colour sequence for a PC attribute: reset, bold for bright
  // foregrounds, blink for bit 7, then foreground and background.
  static std::string AttributeSequence(int attribute);

 private:
  struct Shown {
    unsigned char ch = ' ';
    int attribute = -1;  // -1: unknown, so the cell is painted next time
  };

  void Scroll(int lines, std::string& out);
  void PaintRow(const ScreenModel& model, int row, std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void PlaceCursor(const ScreenModel& model, std::string& out);

  std::array<std::array<Shown, ScreenModel::kCols>, ScreenModel::kRows> shown_{};
  bool known_ = false;
  std::uint64_t scrollCount_ = 0;
  int row_ = 0;  // terminal cursor, 0 when unknown
  int col_ = 0;
  int attribute_ = -1;  // attribute the terminal writes with, -1 when unknown
  int cursorVisible_ = -1;
};

}  // namespace platform
