// Random byte streams through the parsers of outside data: the screen model's
// ANSI interpreter (with the renderer behind it) and the key decoder. A fixed
// seed keeps every run the same.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/fake_terminal.h"
#include "platform/key_decoder.h"
#include "platform/screen_model.h"
#include "platform/terminal_renderer.h"

namespace platform {
namespace {

// Bytes weighted towards what makes sequences: ESC, '[', digits, ';', finals
// and line controls, with everything else mixed in.
std::string RandomStream(std::mt19937& random, std::size_t length) {
  static constexpr char kInteresting[] = "\x1b\x1b[[[;;0123456789HJKmABCDsu~OP\r\n\b\t\f\x07?";
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> interesting(0, sizeof kInteresting - 2);
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i)
    bytes +=
        pick(random) < 6 ? kInteresting[interesting(random)] : static_cast<char>(anyByte(random));
  return bytes;
}

TEST(RandomInput, ScreenModelKeepsItsCursorInTheWindow) {
  std::mt19937 random(20261212);
  ScreenModel model;
  for (int round = 0; round < 2000; ++round) {
    model.Print(RandomStream(random, 64));
    ASSERT_GE(model.cursorRow(), 1);
    ASSERT_LE(model.cursorRow(), ScreenModel::kWindowRows);
    ASSERT_GE(model.cursorCol(), 1);
    ASSERT_LE(model.cursorCol(), ScreenModel::kCols);
  }
}

// After every random print the terminal fed with the renderer's output shows
// exactly the model, scrolls and status rows included.
TEST(RandomInput, RendererKeepsTheTerminalEqualToTheModel) {
  std::mt19937 random(77);
  ScreenModel model;
  model.VideoWrite(24, 1, "status line one", 30);
  model.VideoWrite(25, 1, "status line two", 0x4f);
  TerminalRenderer renderer;
  testing_support::FakeTerminal terminal;
  for (int round = 0; round < 300; ++round) {
    model.Print(RandomStream(random, 120));
    terminal.Feed(renderer.Render(model));
    ASSERT_NO_FATAL_FAILURE(testing_support::ExpectSameScreen(terminal, model))
        << "round " << round;
  }
}

TEST(RandomInput, KeyDecoderGivesOnlyWholeKeys) {
  std::mt19937 random(4242);
  KeyDecoder decoder;
  std::int64_t now = 0;
  std::size_t keys = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::string bytes = RandomStream(random, 8);
    for (const char c : bytes) decoder.Feed(static_cast<unsigned char>(c), now);
    now += round % 3 == 0 ? 60 : 1;
    decoder.Expire(now);
    while (decoder.HasKey()) {
      const std::string key = decoder.NextKey();
      ++keys;
      ASSERT_TRUE(key.size() == 1 || (key.size() == 2 && key[0] == '\0')) << key.size();
      ASSERT_NE(key, std::string(1, '\0'));
    }
    const auto wait = decoder.MillisUntilTimeout(now);
    if (wait) {
      ASSERT_LE(*wait, KeyDecoder::kEscapeTimeoutMillis);
    }
  }
  EXPECT_GT(keys, 10000u);
}

}  // namespace
}  // namespace platform
