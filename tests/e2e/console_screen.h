/*
 * Rebuilds an 80 x 25 screen from the door's console output so a test can read each row's
 * code-page-437 characters and each cell's colour attribute. Feed gathers multibyte UTF-8
 * sequences and maps them back to bytes through a glyph table built at construction. Other bytes
 * go through the ANSI parser. Plain bytes are written at the public row and col cursor, and CSI
 * sequences move it, clear, set the scroll region or set colours.
 */
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/ansi_parser.h"
#include "platform/cp437.h"

// What a real terminal shows of the door's console output: UTF-8 glyphs turned
// back into code-page-437 bytes, cursor positioning, the scroll region, clears
// and colours. Enough to compare the local screen with the caller's.
namespace e2e {

class ConsoleScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  ConsoleScreen() {
    for (int b = 1; b < 256; ++b) {
      // emplace keeps the first byte for a glyph shared by several; the space entry below then
      // forces 32.
      glyphs_.emplace(std::string(platform::Cp437Glyph(static_cast<unsigned char>(b))), b);
    }
    glyphs_[" "] = ' ';
    Clear();
  }

  void Feed(std::string_view bytes) {
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      // Once a sequence has begun, every byte joins it, ASCII included.
      if (!utf8_.empty() || b >= 0x80) {
        utf8_ += c;
        if (Utf8Complete()) PutGlyph();
        continue;
      }
      const platform::AnsiAction a = parser_.Feed(b);
      if (a.kind == platform::AnsiAction::Kind::Byte) Byte(a.byte);
      if (a.kind == platform::AnsiAction::Kind::Csi) Csi(a);
    }
  }

  // The code-page-437 characters of a row, 80 of them.
  std::string Row(int row) const {
    std::string text;
    for (const Shown& cell : cells_[row - 1]) text += static_cast<char>(cell.ch);
    return text;
  }
  int Attribute(int row, int col) const { return cells_[row - 1][col - 1].attribute; }
  int row = 1;
  int col = 1;

 private:
  struct Shown {
    int ch = ' ';
    int attribute = 7;
  };

  bool Utf8Complete() const {
    const auto lead = static_cast<unsigned char>(utf8_[0]);
    // The lead byte fixes the length: 0xf0 and up takes four bytes, 0xe0 and up three, anything
    // else two.
    const std::size_t need = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    return utf8_.size() >= need;
  }
  void PutGlyph() {
    const auto it = glyphs_.find(utf8_);
    Put(it == glyphs_.end() ? '?' : it->second);
    utf8_.clear();
  }
  void Put(int ch) {
    if (row >= 1 && row <= kRows && col >= 1 && col <= kCols) {
      cells_[row - 1][col - 1] = Shown{ch, attribute_};
    }
    // There is no wrap: past column 80 each character overwrites the last cell.
    if (col < kCols) ++col;
  }
  void Byte(unsigned char b) {
    if (b == '\n') {
      // At the region's bottom, rows top to bottom shift up one and the bottom row is blanked; the
      // column is kept.
      if (row == bottom_) {
        for (int r = top_; r < bottom_; ++r) cells_[r - 1] = cells_[r];
        cells_[bottom_ - 1].fill(Shown{});
      } else if (row < kRows) {
        ++row;
      }
    } else if (b == '\r') {
      col = 1;
    } else if (b >= 0x20) {
      Put(b);
    }
  }
  void Csi(const platform::AnsiAction& a) {
    if (a.marker == '?') return;
    switch (a.final) {
      case 'H':
        row = a.Param(0, 1);
        col = a.Param(1, 1);
        break;
      case 'J':
        Clear();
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
        break;
    }
  }
  void Sgr(const platform::AnsiAction& a) {
    // Converts ANSI colour order to PC attribute order, e.g. 31 (red) gives 4.
    constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int attribute = 7;
    // Each SGR starts from 7, so ESC[1;44m gives 7|8 = 15, then background 1<<4, i.e. 0x1F; no
    // parameters act as one 0.
    for (int i = 0; i < std::max(1, a.paramCount); ++i) {
      const int p = a.Param(i, 0);
      if (p == 0) attribute = 7;
      if (p == 1) attribute |= 8;
      if (p == 5) attribute |= 0x80;
      if (p >= 30 && p <= 37) attribute = (attribute & ~7) | kAnsiToPc[p - 30];
      if (p >= 40 && p <= 47) attribute = (attribute & ~0x70) | kAnsiToPc[p - 40] << 4;
    }
    attribute_ = attribute;
  }
  void Clear() {
    for (auto& r : cells_) r.fill(Shown{});
  }

  std::array<std::array<Shown, kCols>, kRows> cells_{};
  std::map<std::string, int> glyphs_;
  std::string utf8_;
  platform::AnsiParser parser_;
  int attribute_ = 7;
  int top_ = 1;
  int bottom_ = kRows;
};

}  // namespace e2e
