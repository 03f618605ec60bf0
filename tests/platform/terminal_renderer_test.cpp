#include "platform/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake_terminal.h"

namespace platform {
namespace {

using testing_support::ExpectSameScreen;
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
