#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "platform/ansi_parser.h"
#include "platform/cp437.h"

namespace platform {
namespace {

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
void ExpectSameScreen(const FakeTerminal& terminal, const ScreenModel& model) {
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

ScreenModel ScreenWithStatusRows() {
  ScreenModel model;
  model.VideoWrite(24, 1, " Sysop Joe (LOCAL)        VEILCARD             TL:45", 30);
  model.VideoWrite(25, 1, " F8-Exit", 30);
  return model;
}

TEST(TerminalRenderer, FirstRenderPaintsTheWholeScreen) {
  ScreenModel model = ScreenWithStatusRows();
  model.Print("\x1b[0;1;33;44mHello \x1b[0;5;31;47mworld\x1b[0m\r\n\xc9\xcd\xbb\x01\x03");
  model.SetCursorVisible(false);
  TerminalRenderer renderer;
  FakeTerminal terminal;
  terminal.Feed(renderer.Render(model));
  ExpectSameScreen(terminal, model);
}

TEST(TerminalRenderer, NothingChangedSendsNothing) {
  ScreenModel model = ScreenWithStatusRows();
  TerminalRenderer renderer;
  renderer.Render(model);
  EXPECT_EQ(renderer.Render(model), "");
}

TEST(TerminalRenderer, SendsOnlyTheDifference) {
  ScreenModel model = ScreenWithStatusRows();
  TerminalRenderer renderer;
  FakeTerminal terminal;
  terminal.Feed(renderer.Render(model));
  model.SetCursor(10, 5);
  model.Print("\x1b[0;32mok");
  const std::string out = renderer.Render(model);
  EXPECT_EQ(out, "\x1b[10;5H\x1b[0;32;40mok");
  terminal.Feed(out);
  ExpectSameScreen(terminal, model);
}

TEST(TerminalRenderer, ScrollMovesWindowAndLeavesStatusRowsAlone) {
  ScreenModel model = ScreenWithStatusRows();
  for (int i = 1; i <= 23; ++i) model.Print("\r\nline " + std::to_string(i));
  TerminalRenderer renderer;
  FakeTerminal terminal;
  terminal.Feed(renderer.Render(model));
  terminal.writesPerRow.fill(0);

  model.Print("\r\nnext line\r\nand another");
  ASSERT_EQ(model.scrollCount(), 3u);
  const std::string out = renderer.Render(model);
  EXPECT_NE(out.find("\x1b[1;23r"), std::string::npos);
  terminal.Feed(out);
  ExpectSameScreen(terminal, model);
  EXPECT_EQ(terminal.writesPerRow[24], 0);
  EXPECT_EQ(terminal.writesPerRow[25], 0);
  EXPECT_EQ(terminal.writesPerRow[1], 0);  // moved by the scroll, not repainted
  EXPECT_LT(out.size(), 400u);
}

TEST(TerminalRenderer, ScrollOfWholeWindowRepaintsIt) {
  ScreenModel model = ScreenWithStatusRows();
  TerminalRenderer renderer;
  FakeTerminal terminal;
  terminal.Feed(renderer.Render(model));
  for (int i = 1; i <= 60; ++i) model.Print("row " + std::to_string(i) + "\r\n");
  terminal.Feed(renderer.Render(model));
  ExpectSameScreen(terminal, model);
}

TEST(TerminalRenderer, ColumnEightyAndCursorVisibility) {
  ScreenModel model = ScreenWithStatusRows();
  TerminalRenderer renderer;
  FakeTerminal terminal;
  terminal.Feed(renderer.Render(model));
  model.VideoWrite(3, 79, "ab", 0x8f);
  model.VideoWrite(4, 1, "c", 0x70);
  model.SetCursorVisible(false);
  terminal.Feed(renderer.Render(model));
  ExpectSameScreen(terminal, model);
  model.SetCursorVisible(true);
  model.SetCursor(25, 80);
  terminal.Feed(renderer.Render(model));
  ExpectSameScreen(terminal, model);
}

TEST(TerminalRenderer, InvalidateRepaintsEverything) {
  ScreenModel model = ScreenWithStatusRows();
  model.Print("\x1b[0;36mcyan text");
  TerminalRenderer renderer;
  renderer.Render(model);
  renderer.Invalidate();
  FakeTerminal fresh;  // a terminal that has lost its content
  fresh.Feed(renderer.Render(model));
  ExpectSameScreen(fresh, model);
}

TEST(TerminalRenderer, AttributeSequences) {
  EXPECT_EQ(TerminalRenderer::AttributeSequence(0x07), "\x1b[0;37;40m");
  EXPECT_EQ(TerminalRenderer::AttributeSequence(0x1e), "\x1b[0;1;33;44m");
  EXPECT_EQ(TerminalRenderer::AttributeSequence(0x8f), "\x1b[0;1;5;37;40m");
  EXPECT_EQ(TerminalRenderer::AttributeSequence(0x70), "\x1b[0;30;47m");
  EXPECT_EQ(TerminalRenderer::AttributeSequence(0x43), "\x1b[0;36;41m");
}

}  // namespace
}  // namespace platform
