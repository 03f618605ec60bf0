#include "platform/screen_model.h"

#include <algorithm>

namespace platform {

namespace {

constexpr unsigned char kBell = 7;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kReturn = 13;

// ANSI colour 0-7 (black, red, green, yellow, blue, magenta, cyan, white) to the
// PC colour number of the same colour.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ScreenModel::ScreenModel() {
  ClearAll();
}

void ScreenModel::Print(std::string_view text) {
  for (const char c : text) {
    const AnsiAction action = parser_.Feed(static_cast<unsigned char>(c));
    switch (action.kind) {
      case AnsiAction::Kind::Byte:
        PrintByte(action.byte);
        break;
      case AnsiAction::Kind::Csi:
        ApplyCsi(action);
        break;
      case AnsiAction::Kind::Escape:
        ApplyEscape(action);
        break;
      case AnsiAction::Kind::None:
        break;
    }
    KeepOffStatusRows();
  }
}

void ScreenModel::PrintByte(unsigned char byte) {
  switch (byte) {
    case kBell:
      return;
    case kBackspace:
      col_ = std::max(1, col_ - 1);
      return;
    case kTab:
      col_ = std::min(kCols, (col_ - 1) / 8 * 8 + 9);
      return;
    case kLineFeed:
      row_ = std::min(kRows, row_ + 1);
      return;
    case kFormFeed:
      ClearWindow(cell(row_, col_).attribute);
      row_ = col_ = 1;
      return;
    case kReturn:
      col_ = 1;
      return;
    default:
      PutGlyph(byte);
  }
}

// A DOS console wraps as soon as column 80 is written, not at the next byte.
void ScreenModel::PutGlyph(unsigned char byte) {
  cells_[row_ - 1][col_ - 1] = Cell{byte, static_cast<unsigned char>(attribute_)};
  if (++col_ > kCols) {
    col_ = 1;
    row_ = std::min(kRows, row_ + 1);
  }
}

// After every byte the cursor is kept in the window: from row 24 or 25 it goes
// back to row 23 and the window scrolls, the new line taking the attribute
// under the cursor.
void ScreenModel::KeepOffStatusRows() {
  if (row_ <= kWindowRows) return;
  row_ = kWindowRows;
  ScrollWindow(cell(row_, col_).attribute);
}

// ESC 7 and ESC 8 save and restore the cursor like ESC[s and ESC[u.
void ScreenModel::ApplyEscape(const AnsiAction& a) {
  if (a.intermediate) return;
  if (a.final == '7') {
    savedRow_ = row_;
    savedCol_ = col_;
  } else if (a.final == '8') {
    SetCursor(savedRow_, savedCol_);
  }
}

void ScreenModel::ApplyCsi(const AnsiAction& a) {
  if (a.marker == '?') {
    if (a.Param(0, 0) == 25 && (a.final == 'h' || a.final == 'l')) cursorVisible_ = a.final == 'h';
    return;
  }
  if (a.marker != 0 || a.intermediate) return;
  const int n = std::max(1, a.Param(0, 1));
  switch (a.final) {
    case 'H':
    case 'f':
      SetCursor(a.Param(0, 1), a.Param(1, 1));
      break;
    case 'A':
      SetCursor(row_ - n, col_);
      break;
    case 'B':
      SetCursor(row_ + n, col_);
      break;
    case 'C':
      SetCursor(row_, col_ + n);
      break;
    case 'D':
      SetCursor(row_, col_ - n);
      break;
    case 'J':
      EraseDisplay(a.Param(0, 0));
      break;
    case 'K':
      EraseLine(a.Param(0, 0));
      break;
    case 'm':
      ApplySgr(a);
      break;
    case 's':
      savedRow_ = row_;
      savedCol_ = col_;
      break;
    case 'u':
      SetCursor(savedRow_, savedCol_);
      break;
    default:
      break;
  }
}

void ScreenModel::ApplySgr(const AnsiAction& a) {
  const int count = std::max(1, a.paramCount);
  for (int i = 0; i < count; ++i) {
    const int p = a.Param(i, 0);
    if (p == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 5) {
      blink_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p == 22) {
      bold_ = false;
    } else if (p == 25) {
      blink_ = false;
    } else if (p == 27) {
      reverse_ = false;
    } else if (p >= 30 && p <= 37) {
      foreground_ = kAnsiToPc[p - 30];
    } else if (p == 39) {
      foreground_ = 7;
    } else if (p >= 40 && p <= 47) {
      background_ = kAnsiToPc[p - 40];
    } else if (p == 49) {
      background_ = 0;
    }
  }
  UpdateAttribute();
}

void ScreenModel::UpdateAttribute() {
  const int fore = reverse_ ? background_ : foreground_;
  const int back = reverse_ ? foreground_ : background_;
  attribute_ = fore | (bold_ ? 8 : 0) | back << 4 | (blink_ ? 0x80 : 0);
}

// ESC[J clears from the cursor to the end of the window, 1J from the window's
// start to the cursor, 2J the whole window and homes the cursor; the status
// rows are never touched.
void ScreenModel::EraseDisplay(int mode) {
  const int lastRow = std::min(row_, kWindowRows);
  if (mode == 2) {
    ClearWindow(attribute_);
    row_ = col_ = 1;
  } else if (mode == 0 && row_ <= kWindowRows) {
    ClearCells(row_, col_, kCols, attribute_);
    for (int r = row_ + 1; r <= kWindowRows; ++r) ClearCells(r, 1, kCols, attribute_);
  } else if (mode == 1) {
    for (int r = 1; r < lastRow; ++r) ClearCells(r, 1, kCols, attribute_);
    if (row_ <= kWindowRows) ClearCells(row_, 1, col_, attribute_);
  }
}

void ScreenModel::EraseLine(int mode) {
  if (mode == 0) ClearCells(row_, col_, kCols, attribute_);
  if (mode == 1) ClearCells(row_, 1, col_, attribute_);
  if (mode == 2) ClearCells(row_, 1, kCols, attribute_);
}

void ScreenModel::ClearCells(int row, int fromCol, int toCol, int attribute) {
  for (int c = fromCol; c <= toCol; ++c)
    cells_[row - 1][c - 1] = Cell{' ', static_cast<unsigned char>(attribute)};
}

void ScreenModel::ClearWindow(int attribute) {
  for (int r = 1; r <= kWindowRows; ++r) ClearCells(r, 1, kCols, attribute);
}

void ScreenModel::ScrollWindow(int attribute) {
  std::move(cells_.begin() + 1, cells_.begin() + kWindowRows, cells_.begin());
  ClearCells(kWindowRows, 1, kCols, attribute);
  ++scrollCount_;
}

void ScreenModel::VideoWrite(int row, int col, std::string_view text, int attribute) {
  if (row < 1 || row > kRows || col > kCols) return;
  for (const char c : text) {
    if (col > kCols) break;
    if (col >= 1)
      cells_[row - 1][col - 1] =
          Cell{static_cast<unsigned char>(c), static_cast<unsigned char>(attribute)};
    ++col;
  }
}

void ScreenModel::SetCursor(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void ScreenModel::ClearAll() {
  for (int r = 1; r <= kRows; ++r) ClearCells(r, 1, kCols, 7);
  row_ = col_ = 1;
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  for (const Cell& c : cells_[row - 1]) text += static_cast<char>(c.ch);
  return text;
}

}  // namespace platform
