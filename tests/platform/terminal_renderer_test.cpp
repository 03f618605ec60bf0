#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/fake_terminal.h"

namespace platform {
namespace {

using testing_support::ExpectSameScreen;
using testing_support::ExpectView;
using testing_support::FakeTerminal;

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
  terminal.writesPerRow.assign(terminal.writesPerRow.size(), 0);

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

// A screen whose window has scrolled, with numbered lines, a box corner and
// text up to column 80, the cursor on row 23.
ScreenModel FullScreen() {
  ScreenModel model = ScreenWithStatusRows();
  for (int i = 1; i <= 30; ++i) {
    model.Print("\r\nline " + std::to_string(i) + std::string(60, '.') + "\xc9\xcd\xbb" +
                std::to_string(i % 10));
  }
  return model;
}

struct SizeCase {
  int rows, cols, firstText;
};
// The operator's terminal at the sizes that matter: the common 80 x 24, a
// small window, and a large one that shows the screen at its top left.
constexpr SizeCase kSizes[] = {{24, 80, 2}, {20, 60, 6}, {40, 100, 1}, {25, 80, 1}};

TEST(TerminalRenderer, EachSizeShowsStatusRowsLastAndTheRowsAtTheCursor) {
  for (const SizeCase& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
    ScreenModel model = FullScreen();
    TerminalRenderer renderer;
    renderer.Resize(size.rows, size.cols);
    FakeTerminal terminal(size.rows, size.cols);
    terminal.Feed(renderer.Render(model));
    ExpectView(terminal, model, size.firstText);

    // Scrolling moves the text rows only; the status rows are not written again.
    terminal.writesPerRow.assign(terminal.writesPerRow.size(), 0);
    model.Print("\r\nnext line\r\nand another");
    terminal.Feed(renderer.Render(model));
    ExpectView(terminal, model, size.firstText);
    const int statusRow = std::min(size.rows, 25) - 1;
    EXPECT_EQ(terminal.writesPerRow[statusRow], 0);
    EXPECT_EQ(terminal.writesPerRow[statusRow + 1], 0);
    EXPECT_EQ(terminal.writesPerRow[1], 0);  // moved by the scroll, not repainted

    // A new minutes value reaches the status row wherever it is shown.
    model.VideoWrite(24, 78, " 44", 30);
    terminal.Feed(renderer.Render(model));
    ExpectView(terminal, model, size.firstText);
  }
}

TEST(TerminalRenderer, SmallTerminalFollowsTheCursorUpAndDown) {
  ScreenModel model = ScreenWithStatusRows();
  TerminalRenderer renderer;
  renderer.Resize(20, 60);
  FakeTerminal terminal(20, 60);
  model.Print("\x0cTitle\r\n\r\nfirst");
  terminal.Feed(renderer.Render(model));
  ExpectView(terminal, model, 1);
  for (int i = 4; i <= 23; ++i) model.Print("\r\nrow " + std::to_string(i));
  terminal.Feed(renderer.Render(model));
  ExpectView(terminal, model, 6);
  model.SetCursor(3, 70);  // beyond the right edge: shown at the last column
  terminal.Feed(renderer.Render(model));
  ExpectView(terminal, model, 1);
  model.SetCursor(25, 1);  // on a status row: the window's last rows
  terminal.Feed(renderer.Render(model));
  ExpectView(terminal, model, 6);
}

TEST(TerminalRenderer, ResizeRepaintsAtTheNewSize) {
  ScreenModel model = FullScreen();
  TerminalRenderer renderer;
  renderer.Render(model);
  for (const SizeCase& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols));
    renderer.Resize(size.rows, size.cols);
    FakeTerminal resized(size.rows, size.cols);
    resized.Feed(renderer.Render(model));
    ExpectView(resized, model, size.firstText);
  }
}

TEST(TerminalRenderer, AsciiTerminalGetsStandIns) {
  ScreenModel model = FullScreen();
  model.VideoWrite(2, 1, "\xb0\xb1\xb2\xdb \x82t\x82 \x84\x94\x81 \x10\x01\x7f", 0x1e);
  TerminalRenderer renderer(GlyphSet::kAscii);
  renderer.Resize(24, 80);
  const std::string out = renderer.Render(model);
  for (const char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
  FakeTerminal terminal(24, 80, false);
  terminal.Feed(out);
  ExpectView(terminal, model, 2);
  model.Print("\r\n\xc9\xcd\xcd\xbb");
  terminal.Feed(renderer.Render(model));
  ExpectView(terminal, model, 2);
  std::string row;
  for (int col = 1; col <= 4; ++col) row += static_cast<char>(terminal.at(22, col).ch);
  EXPECT_EQ(row, "+--+");
}

}  // namespace
}  // namespace platform
