#include "terminal_screen.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/cp437.h"

namespace e2e {

namespace {

// The code-page-437 character that the console draws as a UTF-8 glyph.
char Cp437Of(const std::string& glyph) {
  static const std::map<std::string, char> characters = [] {
    std::map<std::string, char> map;
    for (int b = 255; b >= 1; --b) {
      map[std::string(platform::Cp437Glyph(static_cast<unsigned char>(b)))] = static_cast<char>(b);
    }
    return map;
  }();
  const auto it = characters.find(glyph);
  return it == characters.end() ? '?' : it->second;
}

}  // namespace

TerminalScreen::TerminalScreen(int rows, int cols) {
  Resize(rows, cols);
}

void TerminalScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  cells_.resize(static_cast<size_t>(rows));
  for (auto& row : cells_) row.resize(static_cast<size_t>(cols));
  row_ = std::min(row_, rows - 1);
  col_ = std::min(col_, cols - 1);
  top_ = 0;
  bottom_ = rows - 1;
}

void TerminalScreen::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kEscape:
        if (c == '[') {
          state_ = State::kControl;
          params_.clear();
        } else {
          state_ = State::kText;  // two-byte sequences such as ESC 7 are read past
        }
        continue;
      case State::kControl:
        if (byte >= 0x40 && byte <= 0x7e) {
          state_ = State::kText;
          Sequence(c);
        } else {
          params_ += c;
        }
        continue;
      case State::kGlyph:
        glyph_ += c;
        if (--glyphLeft_ == 0) {
          state_ = State::kText;
          Put(Cp437Of(glyph_));
        }
        continue;
      case State::kText:
        break;
    }
    if (byte == 0x1b) {
      state_ = State::kEscape;
    } else if (byte < 0x20 || byte == 0x7f) {
      Control(c);
    } else if (byte >= 0xc0) {
      glyph_ = std::string(1, c);
      glyphLeft_ = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : 1;
      state_ = State::kGlyph;
    } else {
      Put(c);
    }
  }
}

void TerminalScreen::Put(char ch) {
  cells_[row_][col_] = Cell{ch, attribute_};
  col_ = std::min(col_ + 1, cols_ - 1);
}

void TerminalScreen::Control(char c) {
  if (c == '\r') col_ = 0;
  if (c == '\n') LineFeed();
  if (c == '\b') col_ = std::max(col_ - 1, 0);
}

void TerminalScreen::LineFeed() {
  if (row_ != bottom_) {
    row_ = std::min(row_ + 1, rows_ - 1);
    return;
  }
  if (top_ == 0) scrollback_.push_back(Row(1));
  std::rotate(cells_.begin() + top_, cells_.begin() + top_ + 1, cells_.begin() + bottom_ + 1);
  cells_[bottom_].assign(static_cast<size_t>(cols_), Cell{});
}

int TerminalScreen::Param(size_t index, int fallback) const {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    start = params_.find(';', start);
    if (start == std::string::npos) return fallback;
    ++start;
  }
  const int value = std::atoi(params_.c_str() + start);
  return value > 0 ? value : fallback;
}

void TerminalScreen::Sequence(char final) {
  if (!params_.empty() && params_[0] == '?') return;  // private modes
  const auto clampRow = [&](int r) { return std::clamp(r, 0, rows_ - 1); };
  const auto clampCol = [&](int c) { return std::clamp(c, 0, cols_ - 1); };
  const auto blank = [&](int row, int from, int to) {
    for (int c = from; c <= to; ++c) cells_[row][c] = Cell{};
  };
  switch (final) {
    case 'H':
    case 'f':
      row_ = clampRow(Param(0, 1) - 1);
      col_ = clampCol(Param(1, 1) - 1);
      break;
    case 'A':
      row_ = clampRow(row_ - Param(0, 1));
      break;
    case 'B':
      row_ = clampRow(row_ + Param(0, 1));
      break;
    case 'C':
      col_ = clampCol(col_ + Param(0, 1));
      break;
    case 'D':
      col_ = clampCol(col_ - Param(0, 1));
      break;
    case 'J': {
      const int mode = std::atoi(params_.c_str());
      for (int r = 0; r < rows_; ++r) {
        if ((mode == 0 && r > row_) || (mode == 1 && r < row_) || mode >= 2) blank(r, 0, cols_ - 1);
      }
      if (mode == 0) blank(row_, col_, cols_ - 1);
      if (mode == 1) blank(row_, 0, col_);
      break;
    }
    case 'K': {
      const int mode = std::atoi(params_.c_str());
      blank(row_, mode == 0 ? col_ : 0, mode == 1 ? col_ : cols_ - 1);
      break;
    }
    case 'r':  // the scroll region; the cursor goes home
      top_ = clampRow(Param(0, 1) - 1);
      bottom_ = std::max(top_, clampRow(Param(1, rows_) - 1));
      row_ = col_ = 0;
      break;
    case 'm':
      Colours();
      break;
    default:
      break;  // everything else leaves the screen as it is
  }
}

// SGR: reset, bold (bright), blink and the eight ANSI colours, in PC terms.
void TerminalScreen::Colours() {
  constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const size_t count = std::count(params_.begin(), params_.end(), ';') + 1;
  for (size_t i = 0; i < count; ++i) {
    const int p = Param(i, 0);
    if (p == 0) attribute_ = 7;
    if (p == 1) attribute_ |= 8;
    if (p == 5) attribute_ |= 0x80;
    if (p >= 30 && p <= 37) attribute_ = (attribute_ & ~7) | kAnsiToPc[p - 30];
    if (p >= 40 && p <= 47) attribute_ = (attribute_ & ~0x70) | kAnsiToPc[p - 40] << 4;
  }
}

std::string TerminalScreen::Row(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text += cell.ch;
  return text;
}

bool TerminalScreen::Shows(std::string_view text) const {
  for (const std::string& row : scrollback_) {
    if (row.find(text) != std::string::npos) return true;
  }
  for (int r = 1; r <= rows_; ++r) {
    if (Row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace e2e
