#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "platform/ansi_parser.h"
#include "platform/cp437.h"
#include "platform/screen_model.h"

namespace platform::testing_support {

// A minimal UTF-8 terminal that understands exactly what the renderer may
// send; anything else fails the test. Blank cells cleared by the terminal carry
// attribute -1 (its default colours).
class FakeTerminal {
 public:
  static constexpr int kRows = 30;  // taller than the door's screen

  FakeTerminal() {
    for (int b = 0; b < 256; ++b)
      glyphs_[std::string(Cp437Glyph(static_cast<unsigned char>(b)))] = b;
    glyphs_[" "] = ' ';  // byte 0 and 32 share the blank glyph
    ClearAll();
  }

  void Feed(const std::string& bytes) {
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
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
  const Shown& at(int row, int col) const { return cells_[row - 1][col - 1]; }
  int row = 1;
  int col = 1;
  bool cursorVisible = true;
  bool autowrap = true;
  std::array<int, kRows + 1> writesPerRow{};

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
    if (col < 80) ++col;
  }

  void Byte(unsigned char b) {
    if (b == '\n') {
      if (row == bottom_) {
        for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
        cells_[bottom_ - 1].fill(Shown{' ', -1});
      } else if (row < kRows) {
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
        break;
      case 'J':
        EXPECT_EQ(a.Param(0, 0), 2);
        ClearAll();
        break;
      case 'r':
        top_ = a.Param(0, 1);
        bottom_ = a.Param(1, kRows);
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
    for (auto& r : cells_) r.fill(Shown{' ', -1});
  }

  std::array<std::array<Shown, 80>, kRows> cells_{};
  std::map<std::string, int> glyphs_;
  std::string utf8_;
  AnsiParser parser_;
  int attribute_ = -1;
  int top_ = 1;
  int bottom_ = kRows;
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

}  // namespace platform::testing_support
