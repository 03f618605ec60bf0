#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pty_harness.h"
#include "support/test_support.h"

namespace e2e {
namespace {

// kit_demo on a console pty with a second pty as the caller's line, in a
// fresh working folder. The console's mode before the start is kept to compare
// with the mode the door leaves behind.
class KitDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PtySession::Options options;
    options.workDir = folder_.string();
    options.env = {"TERM=xterm"};
    door_.emplace(options);
    consoleBefore_ = door_->ConsoleMode();
  }
  void TearDown() override { door_.reset(); }

  // Starts the demo on the line and waits for its first prompt on both sides.
  void StartDemo(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{door_->LinePath()};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(door_->Start(VEILCARD_BUILD_DIR "/kit_demo", args));
    ASSERT_TRUE(door_->WaitLine("Name? "));
    ASSERT_TRUE(door_->WaitScreen("Name?"));
  }

  // Waits for the end and checks the exit code and the console's mode.
  void ExpectEnd(int code) {
    const auto end = door_->WaitExit();
    ASSERT_TRUE(end.has_value()) << "the door did not end";
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, code);
    EXPECT_TRUE(SameMode(consoleBefore_, door_->ConsoleMode())) << "console mode not restored";
    // The console is given back clean: the status lines cleared, the shell's
    // prompt to come at the start of a line.
    EXPECT_EQ(door_->Screen().Row(25), std::string(TerminalScreen::kCols, ' ')) << ScreenText();
    EXPECT_EQ(door_->Screen().Row(24).find(" TEST CALLER "), std::string::npos) << ScreenText();
    EXPECT_EQ(door_->Screen().cursorCol(), 1) << ScreenText();
  }

  // The console screen, for failure messages.
  std::string ScreenText() {
    std::string text;
    for (int row = 1; row <= TerminalScreen::kRows; ++row) text += door_->Screen().Row(row) + "\n";
    return text;
  }

  std::string ErrorLog() const { return support::ReadFile(folder_.File("KITDEMO.ERR")); }

  support::TempDir folder_{"veilcard-kit"};
  std::optional<PtySession> door_;
  termios consoleBefore_{};
};

TEST_F(KitDemoTest, OutputReachesTheCallerAndTheConsole) {
  StartDemo();
  EXPECT_NE(door_->LineOutput().find("\x1b[0;1;33;44mKit demo ready.\r\n"), std::string::npos);
  door_->SendLine("Ann\r");
  // Each typed key comes back in the input colour; the greeting in its own.
  EXPECT_TRUE(door_->WaitLine("\x1b[0;1;33;40mA\x1b[0;1;33;40mn\x1b[0;1;33;40mn"));
  EXPECT_TRUE(door_->WaitLine("\r\r\n\x1b[0;1;36;40mHello, Ann\r\n"));
  EXPECT_TRUE(door_->WaitScreen("Hello, Ann"));
  door_->SendLine("quit\r");
  ExpectEnd(0);
  EXPECT_EQ(ErrorLog(), "");
}

TEST_F(KitDemoTest, F8OnTheConsoleEndsTheDoorWithCodeZero) {
  StartDemo();
  door_->SendConsole("\x1b[19~");
  ExpectEnd(0);
}

TEST_F(KitDemoTest, TheCallerSendingF8DoesNothing) {
  StartDemo();
  door_->SendLine("\x1b[19~");
  door_->SendLine("x\r");
  EXPECT_TRUE(door_->WaitLine("Hello, x\r\n"));
  EXPECT_EQ(door_->LineOutput().find("[19~"), std::string::npos);
  EXPECT_TRUE(door_->Running());
  door_->SendLine("quit\r");
  ExpectEnd(0);
}

TEST_F(KitDemoTest, ClosingTheLinesFarEndEndsWithCodeSevenAndOneLogLine) {
  StartDemo();
  door_->HangUpLine();
  ExpectEnd(7);
  const std::string log = ErrorLog();
  EXPECT_TRUE(log.ends_with(" TEST CALLER has dropped carrier!\r\n")) << log;
  EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line";
  EXPECT_TRUE(door_->WaitScreen(" TEST CALLER has dropped carrier!")) << ScreenText();
}

TEST_F(KitDemoTest, ALocalCallTypesOnTheConsole) {
  ASSERT_TRUE(door_->Start(VEILCARD_BUILD_DIR "/kit_demo", {"LOCAL"}));
  ASSERT_TRUE(door_->WaitScreen("Name?"));
  door_->SendConsole("Bob\r");
  EXPECT_TRUE(door_->WaitScreen("Hello, Bob"));
  EXPECT_TRUE(door_->Screen().Shows(" TEST CALLER (LOCAL) "));
  door_->SendConsole("\x1b[19~");
  ExpectEnd(0);
  EXPECT_EQ(door_->LineOutput(), "");
}

TEST_F(KitDemoTest, ACallerWhoStopsReadingIsEndedAtTheIdleLimit) {
  // The caller types a few hundred names but reads none of the answers: the
  // pty fills up and the door's sends stall. The idle limit still ends it.
  StartDemo({"2"});
  door_->StallLine(true);
  for (int i = 0; i < 300; ++i) door_->SendLine(std::string(19, 'x') + "\r");
  ExpectEnd(3);
  door_->StallLine(false);
  EXPECT_NE(ErrorLog().find("ran out of time."), std::string::npos);
}

TEST_F(KitDemoTest, AnIdleCallerIsToldAndTheDoorEndsWithCodeThree) {
  StartDemo({"2"});
  EXPECT_TRUE(door_->WaitLine("Time limit exceeded!\r\n"));
  ExpectEnd(3);
  EXPECT_NE(ErrorLog().find("Error #3 occured within the CheckTime SUB.\r\n"), std::string::npos);
  EXPECT_TRUE(door_->WaitScreen("Time limit exceeded!")) << ScreenText();
}

}  // namespace
}  // namespace e2e
