#include "platform/terminal_renderer.h"

#include "platform/cp437.h"

namespace platform {

namespace {

// PC colour number to ANSI colour digit (the mapping is its own inverse).
constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

std::string TerminalRenderer::AttributeSequence(int attribute) {
  std::string out = "\x1b[0";
  if (attribute & 0x08) out += ";1";
  if (attribute & 0x80) out += ";5";
  out += ";3";
  out += kPcToAnsi[attribute & 7];
  out += ";4";
  out += kPcToAnsi[(attribute >> 4) & 7];
  out += 'm';
  return out;
}

void TerminalRenderer::Invalidate() {
  known_ = false;
  for (auto& row : shown_) row.fill(Shown{});
  row_ = col_ = 0;
  attribute_ = cursorVisible_ = -1;
}

std::string TerminalRenderer::Render(const ScreenModel& model) {
  std::string out;
  if (!known_) {
    // Autowrap off: writing column 80 must never move the terminal's cursor on.
    out += "\x1b[0m\x1b[?7l\x1b[H\x1b[2J";
    known_ = true;
    row_ = col_ = 1;
  } else if (model.scrollCount() != scrollCount_) {
    const std::uint64_t lines = model.scrollCount() - scrollCount_;
    Scroll(lines < ScreenModel::kWindowRows ? static_cast<int>(lines) : ScreenModel::kWindowRows,
           out);
  }
  scrollCount_ = model.scrollCount();
  for (int row = 1; row <= ScreenModel::kRows; ++row) PaintRow(model, row, out);
  PlaceCursor(model, out);
  return out;
}

// Line feeds at the bottom of a 1-23 scroll region move only the window. The
// lines that come in are blank in the terminal's own colours, so they are
// marked unknown and painted by the row pass.
void TerminalRenderer::Scroll(int lines, std::string& out) {
  constexpr int kWindow = ScreenModel::kWindowRows;
  if (lines < kWindow) {
    out += "\x1b[0m\x1b[1;23r\x1b[23;1H";
    out.append(static_cast<std::size_t>(lines), '\n');
    out += "\x1b[r";  // resets the region and homes the cursor
    row_ = col_ = 1;
    attribute_ = -1;
  }
  for (int row = 0; row < kWindow; ++row)
    shown_[row] = row + lines < kWindow ? shown_[row + lines] : decltype(shown_)::value_type{};
}

void TerminalRenderer::PaintRow(const ScreenModel& model, int row, std::string& out) {
  for (int col = 1; col <= ScreenModel::kCols; ++col) {
    const Cell& want = model.cell(row, col);
    Shown& have = shown_[row - 1][col - 1];
    if (have.attribute == want.attribute && have.ch == want.ch) continue;
    MoveTo(row, col, out);
    if (attribute_ != want.attribute) {
      out += AttributeSequence(want.attribute);
      attribute_ = want.attribute;
    }
    out += Cp437Glyph(want.ch);
    have = Shown{want.ch, want.attribute};
    // With autowrap off the cursor stays in column 80 after writing there.
    col_ = col < ScreenModel::kCols ? col + 1 : 0;
  }
}

void TerminalRenderer::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
  row_ = row;
  col_ = col;
}

void TerminalRenderer::PlaceCursor(const ScreenModel& model, std::string& out) {
  MoveTo(model.cursorRow(), model.cursorCol(), out);
  const int visible = model.cursorVisible() ? 1 : 0;
  if (visible != cursorVisible_) out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorVisible_ = visible;
}

}  // namespace platform
