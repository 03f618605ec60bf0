#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/ansi_parser.h"
#include "platform/cp437.h"
#include "platform/cp437_ascii.h"
#include "platform/screen_model.h"

namespace platform::testing_support {

// A minimal terminal of a given size, UTF-8 or plain ASCII, that understands
// exactly what the renderer may send; anything else fails the test (so does a
// cursor move outside the terminal, or a byte above 127 to an ASCII one). A
// UTF-8 glyph is stored as the code-page-437 byte it stands for, an ASCII
// byte as itself. Blank cells cleared by the terminal carry attribute -1 (its
// default colours).
class FakeTerminal {
 public:
  bool utf8() const { return utf8Terminal_; }
  explicit FakeTerminal(int rows = 30, int cols = 80, bool utf8 = true)
      : rows_(rows), cols_(cols), utf8Terminal_(utf8) {
    for (int b = 0; b < 256; ++b)
      glyphs_[std::string(Cp437Glyph(static_cast<unsigned char>(b)))] = b;
    glyphs_[" "] = ' ';  // byte 0 and 32 share the blank glyph
    cells_.assign(static_cast<std::size_t>(rows_), std::vector<Shown>(cols_));
    writesPerRow.assign(static_cast<std::size_t>(rows_ + 1), 0);
    bottom_ = rows_;
    ClearAll();
  }

  void Feed(const std::string& bytes) {
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x80 && !utf8Terminal_) {
        ADD_FAILURE() << "byte " << int(b) << " sent to an ASCII terminal";
        continue;
      }
      if (!utf8_.empty() || b >= 0x80) {
        utf8_ += c;
        if (Utf8Complete()) PutGlyph();
        continue;
      }
      const AnsiAction a = parser_.Feed(b);
      if (a.kind == AnsiAction::Kind::Byte) Byte(a.byte);
      if (a.kind == AnsiAction::Kind::Csi) Csi(a);
      if (a.kind == AnsiAction::Kind::Escape) ADD_FAILURE() << "ESC " << a.final;
    }
  }

  struct Shown {
    int ch = ' ';
    int attribute = -1;
  };
  const Shown& at(int r, int c) const { return cells_[r - 1][c - 1]; }
  int row = 1;
  int col = 1;
  bool cursorVisible = true;
  bool autowrap = true;
  std::vector<int> writesPerRow;  // by 1-based row
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  bool Utf8Complete() const {
    const auto lead = static_cast<unsigned char>(utf8_[0]);
    const std::size_t need = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    return utf8_.size() >= need;
  }

  void PutGlyph() {
    const auto it = glyphs_.find(utf8_);
    EXPECT_NE(it, glyphs_.end()) << "unknown glyph";
    Put(it == glyphs_.end() ? '?' : it->second);
    utf8_.clear();
  }

  void Put(int ch) {
    EXPECT_FALSE(autowrap) << "text written with autowrap on";
    cells_[row - 1][col - 1] = Shown{ch, attribute_};
    ++writesPerRow[row];
    if (col < cols_) ++col;
  }

  void Byte(unsigned char b) {
    if (b == '\n') {
      if (row == bottom_) {
        for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
        cells_[bottom_ - 1].assign(cells_[bottom_ - 1].size(), Shown{' ', -1});
      } else if (row < rows_) {
        ++row;
      }
    } else if (b >= 0x20) {
      Put(b);
    } else {
      ADD_FAILURE() << "control byte " << int(b);
    }
  }

  void Csi(const AnsiAction& a) {
    if (a.marker == '?') {
      if (a.Param(0, 0) == 25) cursorVisible = a.final == 'h';
      if (a.Param(0, 0) == 7) autowrap = a.final == 'h';
      return;
    }
    switch (a.final) {
      case 'H':
        row = a.Param(0, 1);
        col = a.Param(1, 1);
        EXPECT_TRUE(row <= rows_ && col <= cols_) << "cursor moved to " << row << "," << col;
        row = std::min(row, rows_);
        col = std::min(col, cols_);
        break;
      case 'J':
        EXPECT_EQ(a.Param(0, 0), 2);
        ClearAll();
        break;
      case 'r':
        top_ = a.Param(0, 1);
        bottom_ = a.Param(1, rows_);
        EXPECT_TRUE(top_ < bottom_ && bottom_ <= rows_) << "region " << top_ << "-" << bottom_;
        row = col = 1;
        break;
      case 'm':
        Sgr(a);
        break;
      default:
        ADD_FAILURE() << "unexpected sequence ending in " << a.final;
    }
  }

  void Sgr(const AnsiAction& a) {
    constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int attribute = 7;
    bool reset = false;
    for (int i = 0; i < std::max(1, a.paramCount); ++i) {
      const int p = a.Param(i, 0);
      if (p == 0) reset = true, attribute = 7;
      if (p == 1) attribute |= 8;
      if (p == 5) attribute |= 0x80;
      if (p >= 30 && p <= 37) attribute = (attribute & ~7) | kAnsiToPc[p - 30];
      if (p >= 40 && p <= 47) attribute = (attribute & ~0x70) | kAnsiToPc[p - 40] << 4;
    }
    EXPECT_TRUE(reset) << "every colour sequence starts with a reset";
    attribute_ = a.paramCount <= 1 ? -1 : attribute;  // a bare reset: default colours
  }

  void ClearAll() {
    for (auto& r : cells_) r.assign(r.size(), Shown{' ', -1});
  }

  int rows_;
  int cols_;
  bool utf8Terminal_;
  std::vector<std::vector<Shown>> cells_;
  std::map<std::string, int> glyphs_;
  std::string utf8_;
  AnsiParser parser_;
  int attribute_ = -1;
  int top_ = 1;
  int bottom_ = 0;
};

// The terminal shows every cell of the model, byte 0 as a blank.
inline void ExpectSameScreen(const FakeTerminal& terminal, const ScreenModel& model) {
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col) {
      const Cell& want = model.cell(row, col);
      const int ch = want.ch == 0 ? ' ' : want.ch;
      ASSERT_EQ(terminal.at(row, col).ch, ch) << row << "," << col;
      ASSERT_EQ(terminal.at(row, col).attribute, want.attribute) << row << "," << col;
    }
  }
  EXPECT_EQ(terminal.row, model.cursorRow());
  EXPECT_EQ(terminal.col, model.cursorCol());
  EXPECT_EQ(terminal.cursorVisible, model.cursorVisible());
}

// The terminal shows the screen as a smaller or larger terminal should: the
// text rows from firstText on its top rows and rows 24-25 on its last two when
// it has fewer than 25 rows, else all 25 rows at the top; clipped to its width,
// in its glyphs, with nothing beyond the screen; the cursor where the screen
// has it.
inline void ExpectView(const FakeTerminal& terminal, const ScreenModel& model, int firstText) {
  const int rows = terminal.rows();
  const auto screenRow = [&](int row) {
    if (rows >= ScreenModel::kRows) return row <= ScreenModel::kRows ? row : 0;
    if (row >= rows - 1) return ScreenModel::kRows - (rows - row);
    return firstText + row - 1;
  };
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= terminal.cols(); ++col) {
      const int from = screenRow(row);
      if (from == 0 || col > ScreenModel::kCols) {
        ASSERT_EQ(terminal.at(row, col).ch, ' ') << row << "," << col;
        continue;
      }
      const Cell& want = model.cell(from, col);
      const int ch = terminal.utf8() ? (want.ch == 0 ? ' ' : want.ch) : Cp437Ascii(want.ch);
      ASSERT_EQ(terminal.at(row, col).ch, ch) << row << "," << col;
      ASSERT_EQ(terminal.at(row, col).attribute, want.attribute) << row << "," << col;
    }
  }
  int cursorRow = model.cursorRow();
  if (rows < ScreenModel::kRows) {
    cursorRow = model.cursorRow() > ScreenModel::kWindowRows
                    ? model.cursorRow() - ScreenModel::kRows + rows
                    : model.cursorRow() - firstText + 1;
  }
  EXPECT_EQ(terminal.row, cursorRow);
  EXPECT_EQ(terminal.col, std::min(model.cursorCol(), terminal.cols()));
  EXPECT_EQ(terminal.cursorVisible, model.cursorVisible());
}

}  // namespace platform::testing_support
