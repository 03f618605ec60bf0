#include "platform/terminal_renderer.h"

#include "platform/cp437.h"
#include "platform/cp437_ascii.h"

namespace platform {

namespace {

// PC colour number to ANSI colour digit (the mapping is its own inverse).
constexpr char kPcToAnsi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

TerminalRenderer::TerminalRenderer(GlyphSet glyphs) : glyphs_(glyphs) {
  Invalidate();
}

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
  row_ = col_ = 0;
  attribute_ = cursorVisible_ = -1;
}

void TerminalRenderer::Resize(int rows, int cols) {
  if (rows == terminalRows_ && cols == terminalCols_) return;
  terminalRows_ = rows;
  terminalCols_ = cols;
  Invalidate();
}

std::string TerminalRenderer::Render(const ScreenModel& model) {
  std::string out;
  const ConsoleView view = ViewFor(terminalRows_, terminalCols_, model.cursorRow());
  if (!known_) {
    // Autowrap off: writing the last column must never move the cursor on.
    out += "\x1b[0m\x1b[?7l\x1b[H\x1b[2J";
    known_ = true;
    row_ = col_ = 1;
    shown_.assign(static_cast<std::size_t>(view.rows),
                  std::vector<Shown>(static_cast<std::size_t>(view.cols)));
  } else {
    // How far the text that the terminal shows has to move up to be where the
    // new view wants it.
    const std::uint64_t scrolled = model.scrollCount() - scrollCount_;
    const std::uint64_t shift = scrolled + static_cast<std::uint64_t>(view.firstText) -
                                static_cast<std::uint64_t>(view_.firstText);
    if (shift > 0 && shift < static_cast<std::uint64_t>(view.textRows) &&
        scrolled < ScreenModel::kWindowRows)
      ScrollText(static_cast<int>(shift), out);
  }
  view_ = view;
  scrollCount_ = model.scrollCount();
  for (int row = 1; row <= view_.rows; ++row) PaintRow(model, row, out);
  PlaceCursor(model, out);
  return out;
}

// Line feeds at the bottom of a scroll region over the text rows move only
// them. The lines that come in are blank in the terminal's own colours, so
// they are marked unknown and painted by the row pass.
void TerminalRenderer::ScrollText(int lines, std::string& out) {
  const int bottom = view_.textRows;
  out += "\x1b[0m\x1b[1;" + std::to_string(bottom) + "r\x1b[" + std::to_string(bottom) + ";1H";
  out.append(static_cast<std::size_t>(lines), '\n');
  out += "\x1b[r";  // resets the region and homes the cursor
  row_ = col_ = 1;
  attribute_ = -1;
  for (int row = 0; row < bottom; ++row) {
    if (row + lines < bottom) {
      shown_[row] = shown_[row + lines];
    } else {
      shown_[row].assign(shown_[row].size(), Shown{});
    }
  }
}

void TerminalRenderer::PaintRow(const ScreenModel& model, int terminalRow, std::string& out) {
  const int screenRow = view_.ScreenRow(terminalRow);
  if (screenRow == 0) return;
  for (int col = 1; col <= view_.cols; ++col) {
    const Cell& want = model.cell(screenRow, col);
    Shown& have = shown_[terminalRow - 1][col - 1];
    if (have.attribute == want.attribute && have.ch == want.ch) continue;
    MoveTo(terminalRow, col, out);
    if (attribute_ != want.attribute) {
      out += AttributeSequence(want.attribute);
      attribute_ = want.attribute;
    }
    PutGlyph(want.ch, out);
    have = Shown{want.ch, want.attribute};
    // With autowrap off the cursor stays in the last column after writing there.
    col_ = col < view_.cols ? col + 1 : 0;
  }
}

void TerminalRenderer::PutGlyph(unsigned char ch, std::string& out) const {
  if (glyphs_ == GlyphSet::kAscii) {
    out += Cp437Ascii(ch);
  } else {
    out += Cp437Glyph(ch);
  }
}

void TerminalRenderer::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
  row_ = row;
  col_ = col;
}

// A cursor in a part the terminal does not show is put at the nearest place
// it does show.
void TerminalRenderer::PlaceCursor(const ScreenModel& model, std::string& out) {
  int row = view_.TerminalRow(model.cursorRow());
  if (row == 0) row = model.cursorRow() > ScreenModel::kWindowRows ? view_.rows : 1;
  cursorRow_ = row;
  cursorCol_ = model.cursorCol() < view_.cols ? model.cursorCol() : view_.cols;
  MoveTo(cursorRow_, cursorCol_, out);
  const int visible = model.cursorVisible() ? 1 : 0;
  if (visible != cursorVisible_) out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorVisible_ = visible;
}

}  // namespace platform
