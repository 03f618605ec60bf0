#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "caller_walk.h"
#include "door_files.h"
#include "pty_harness.h"
#include "terminal_screen.h"

// The operator's console at sizes other than 80 x 25: the real program started
// locally on a console pty of the size given, then resized.
namespace e2e {
namespace {

namespace fs = std::filesystem;

class ConsoleSize : public ::testing::Test {
 protected:
  ConsoleSize() { CopySampleFiles(dir_); }

  PtySession::Options Console(int rows, int cols, const std::string& locale) {
    PtySession::Options options;
    options.withLine = false;
    options.workDir = dir_.string();
    options.consoleRows = rows;
    options.consoleCols = cols;
    options.env = {"LC_ALL=" + locale};
    return options;
  }

  // Polls the console until the condition holds for what it shows.
  static bool WaitFor(PtySession& door, const std::function<bool(const TerminalScreen&)>& shows) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
      door.Collect(Millis(20));
      if (shows(door.Screen())) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }
  static bool StatusRowsAt(const TerminalScreen& screen, int row) {
    return screen.Row(row).rfind(" SAM SYSOP (LOCAL) ", 0) == 0 &&
           screen.Row(row + 1).rfind(" F8-Exit ", 0) == 0;
  }
  static std::string Dump(const TerminalScreen& screen) {
    std::string all;
    for (int row = 1; row <= screen.rows(); ++row) all += screen.Row(row) + "|\n";
    return all;
  }

  // Starts the door locally, takes the offered name and waits at the first
  // key prompt.
  void StartAtFirstPrompt(PtySession& door) {
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"local"}));
    ASSERT_TRUE(door.WaitScreen("(RETURN for SAM SYSOP): "));
    door.SendConsole("\r");
    ASSERT_TRUE(door.WaitScreen("Press any key to continue: ")) << Dump(door.Screen());
  }

  support::TempDir temp_{"veilcard-console"};
  fs::path dir_ = temp_.path();
};

TEST_F(ConsoleSize, EightyByTwentyFourKeepsTheStatusRowsAndRedrawsOnResize) {
  PtySession door(Console(24, 80, "C.UTF-8"));
  StartAtFirstPrompt(door);
  // Row 24 of the screen, caller and time left, on the terminal's row 23.
  ASSERT_TRUE(WaitFor(door, [](const TerminalScreen& s) { return StatusRowsAt(s, 23); }))
      << Dump(door.Screen());
  const std::string status = door.Screen().Row(23);
  const size_t timeLeft = status.rfind(" TL:");
  ASSERT_NE(timeLeft, std::string::npos) << status;
  EXPECT_EQ(status.find_first_not_of("0123456789", timeLeft + 4), std::string::npos) << status;

  // A smaller window, while the door waits for a key: redrawn at once.
  const auto resized = std::chrono::steady_clock::now();
  door.ResizeConsole(20, 60);
  ASSERT_TRUE(WaitFor(door, [](const TerminalScreen& s) { return StatusRowsAt(s, 19); }))
      << Dump(door.Screen());
  EXPECT_LT(std::chrono::steady_clock::now() - resized, std::chrono::seconds(3));
  EXPECT_NE(Dump(door.Screen()).find("Press any key to continue: "), std::string::npos)
      << Dump(door.Screen());

  // A larger one shows the screen at the top left, as 80 x 25 always did.
  door.ResizeConsole(30, 100);
  ASSERT_TRUE(WaitFor(door, [](const TerminalScreen& s) { return StatusRowsAt(s, 24); }))
      << Dump(door.Screen());
  EXPECT_EQ(door.Screen().Row(24).substr(80), std::string(20, ' '));
  EXPECT_EQ(door.Screen().Row(26), std::string(100, ' '));

  door.SendConsole("\x1b[19~");  // F8
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  // Given back with the status lines cleared.
  EXPECT_FALSE(StatusRowsAt(door.Screen(), 24)) << Dump(door.Screen());
  EXPECT_EQ(door.Screen().Row(25), std::string(100, ' ')) << Dump(door.Screen());
}

TEST_F(ConsoleSize, NonUtf8LocaleGetsPlainAscii) {
  PtySession door(Console(24, 80, "C"));
  StartAtFirstPrompt(door);
  ASSERT_TRUE(WaitFor(door, [](const TerminalScreen& s) { return StatusRowsAt(s, 23); }))
      << Dump(door.Screen());
  // On to a layout drawn with box characters.
  ASSERT_NO_FATAL_FAILURE(WalkFirstVisit(
      AtConsole{door},
      [&, pause = WaitForTheRulesPause(AtConsole{door})](std::string_view shown) mutable {
        if (shown == kFirstVisit[1].text) {
          EXPECT_TRUE(door.Screen().Shows("Now is the time to ask your question"))
              << Dump(door.Screen());
        }
        pause(shown);
      },
      true));
  door.SendConsole("Will the stars align?\r");
  ASSERT_NO_FATAL_FAILURE(WalkScreens(AtConsole{door}, kToTheThirdLayout, kNothingToCheck));
  ASSERT_TRUE(WaitFor(door, [](const TerminalScreen& s) {
    return Dump(s).find("+----") != std::string::npos;
  })) << Dump(door.Screen());
  door.SendConsole("\x1b[19~");
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  for (const char c : door.ConsoleOutput()) ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
}

}  // namespace
}  // namespace e2e
