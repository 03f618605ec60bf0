#include "door/session_watch.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "door/line_input.h"
#include "door/output.h"
#include "door_fixture.h"

namespace door {
namespace {

class SessionWatchTest : public DoorTest {
 protected:
  SessionWatchTest() { door.AnsiMode = false; }
  // Runs a line prompt to its end and gives the exit code, if the door ended.
  std::optional<int> Prompt() {
    return ExitCodeOf([&] { LineInput(door, {.maxLength = 70, .promptText = "? "}); });
  }
  long Bells() const { return std::count(io.lineOutput.begin(), io.lineOutput.end(), '\a'); }
  static std::string FileText(const char* name) { return support::ReadFile(name); }
};

TEST_F(SessionWatchTest, ACallerTypingSteadilyStillHearsABellOnceAMinute) {
  // Letters a-u arrive ten seconds apart; the bells fall at 60, 120 and 180 s.
  const std::int64_t start = io.MonotonicMillis();
  for (int i = 0; i < 21; ++i) {
    io.QueueLineBytes(std::string(1, static_cast<char>('a' + i)), start + (i + 1) * 10'000);
  }
  io.QueueLineBytes("\r", start + 215'000);
  EXPECT_EQ(Prompt(), std::nullopt);
  EXPECT_EQ(io.lineOutput, "? abcde\afghijk\almnopq\arstu\r\r\n");
}

TEST_F(SessionWatchTest, TheBellGoesEverySixtySecondsOfWaiting) {
  const std::int64_t start = io.MonotonicMillis();
  io.QueueLineBytes("x", start + 239'000);
  io.QueueLineBytes("\r", start + 241'000);
  EXPECT_EQ(Prompt(), std::nullopt);
  EXPECT_EQ(io.lineOutput, "? \a\a\ax\a\r\r\n");
}

TEST_F(SessionWatchTest, LimitsEndTheDoorWithCodeThreeAndALogEntry) {
  struct Case {
    const char* what;
    std::int32_t idleLimit;
    std::int32_t secondsLeft;
    bool local;
    std::int64_t endsAfterSeconds;
    const char* clock;
  } cases[] = {
      {"idle at a prompt", 300, 2700, false, 300, "12:05:00"},
      {"time used up", 300, 90, false, 90, "12:01:30"},
      {"idle in local mode", 120, 2700, true, 120, "12:02:00"},
      {"time used up in local mode", 300, 30, true, 30, "12:00:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("AUGURY.ERR");
    door.TimeCheckOff = false;
    door.LocalMode = c.local;
    door.IdleLimit = c.idleLimit;
    io.SetClock(12 * 3600);
    door.clockBaseSeconds = 12 * 3600;
    door.clockBaseMillis = io.MonotonicMillis();
    door.BellTime = 0;
    door.SessionEnd = ClockNow(door) + c.secondsLeft;
    if (!io.LineIsOpen()) io.OpenLine({});
    ClearRecords();
    const std::int64_t start = io.MonotonicMillis();
    EXPECT_EQ(Prompt(), 3);
    const std::int64_t waited = io.MonotonicMillis() - start;
    EXPECT_GE(waited, c.endsAfterSeconds * 1000 - 500);
    EXPECT_LE(waited, c.endsAfterSeconds * 1000 + 500);
    const std::string entry = std::string("Error #3 occured within the CheckTime SUB.\r\n") +
                              "      * " + c.clock +
                              "/01-15-2026 * JOHN SMITH ran out of time.\r\n";
    EXPECT_EQ(FileText("AUGURY.ERR"), entry);
    EXPECT_NE(io.localOutput.find("\fTime limit exceeded!\r\n" + entry), std::string::npos);
    if (c.local) {
      EXPECT_EQ(io.lineOutput, "");
    } else {
      const std::string notice = "\fTime limit exceeded!\r\n";
      EXPECT_EQ(io.lineOutput.substr(io.lineOutput.size() - notice.size()), notice);
    }
  }
}

TEST_F(SessionWatchTest, ACallerWhoStopsReadingEndsLikeAnIdleOne) {
  // Output the caller never reads must not hold the door past its limits: the
  // send gives up at the idle deadline, and the next poll ends the door.
  door.IdleLimit = 120;
  const std::int64_t start = io.MonotonicMillis();
  io.StopReadingAfterBytes(10);
  const auto code = ExitCodeOf([&] {
    io.QueueLineBytes("y\r");
    LineInput(door, InputOptions::Answer());  // sets the idle deadline
    for (int i = 0; i < 50; ++i)
      ColorPrint(door, Colour::LightGrey, Newline::Yes, std::string(70, 'x'));
    LineInput(door, {.maxLength = 70, .promptText = "? "});
  });
  EXPECT_EQ(code, 3);
  EXPECT_LE(io.MonotonicMillis() - start, 120'000 + 1000);
  EXPECT_TRUE(io.LineSendStalled());
  EXPECT_NE(FileText("AUGURY.ERR").find("ran out of time."), std::string::npos);
}

TEST_F(SessionWatchTest, ASendDeadlineFollowsTheEarlierLimit) {
  door.IdleLimit = 300;
  door.IdleDeadline = ClockNow(door) + 100;
  door.SessionEnd = ClockNow(door) + 50;
  EXPECT_NEAR(static_cast<double>(LineSendDeadline(door)),
              static_cast<double>(io.MonotonicMillis() + 50'000), 1000);
  door.SessionEnd = ClockNow(door) + 500;
  EXPECT_NEAR(static_cast<double>(LineSendDeadline(door)),
              static_cast<double>(io.MonotonicMillis() + 100'000), 1000);
  door.TimeCheckOff = true;
  EXPECT_EQ(LineSendDeadline(door), 0);
}

TEST_F(SessionWatchTest, EveryKeyRenewsTheIdleDeadline) {
  door.IdleLimit = 300;
  const std::int64_t start = io.MonotonicMillis();
  io.QueueLineBytes("a", start + 200'000);
  io.QueueLineBytes("b", start + 400'000);
  io.QueueLineBytes("\x7f", start + 650'000);  // ignored, yet a key
  io.QueueLineBytes("\r", start + 900'000);
  EXPECT_EQ(Prompt(), std::nullopt);
}

TEST_F(SessionWatchTest, TimeCheckOffSilencesBellsAndLimits) {
  door.TimeCheckOff = true;
  door.IdleLimit = 60;
  door.SessionEnd = ClockNow(door) + 60;
  io.QueueLineBytes("x\r", After(2 * 3600 * 1000));
  EXPECT_EQ(Prompt(), std::nullopt);
  EXPECT_EQ(Bells(), 0);
}

TEST_F(SessionWatchTest, LocalModeRingsNoBellAndIgnoresTheCarrier) {
  door.LocalMode = true;
  io.SetCarrier(false);
  io.CloseLine();
  io.QueueLocalKey("\r", After(200'000));
  EXPECT_EQ(Prompt(), std::nullopt);
  EXPECT_EQ(io.lineOutput, "");
}

TEST_F(SessionWatchTest, TheMinutesFieldIsRewrittenAtEachMinuteChange) {
  door.IdleLimit = 3600;
  StatusLine(door);
  EXPECT_EQ(io.screen.RowText(24).substr(74), " TL:45");
  io.SetCursorPosition(5, 9);
  io.SetCursorVisible(false);
  struct Step {
    std::int64_t atSecond;
    const char* rowEnd;
    std::size_t writes;
  } steps[] = {
      {0, " TL:45", 0}, {1, " TL 44", 1}, {60, " TL 44", 1}, {61, " TL 43", 2}, {600, " TL 35", 3},
  };
  const std::int64_t start = io.MonotonicMillis();
  io.videoWrites.clear();
  for (const auto& step : steps) {
    io.Advance(start + step.atSecond * 1000 - io.MonotonicMillis());
    CheckTime(door);
    EXPECT_EQ(io.screen.RowText(24).substr(74), step.rowEnd) << step.atSecond;
    EXPECT_EQ(io.videoWrites.size(), step.writes) << step.atSecond;
  }
  EXPECT_EQ(io.videoWrites.back(), (platform::TestPlatform::VideoWriteCall{24, 78, " 35", 30}));
  EXPECT_EQ(io.screen.cursorRow(), 5);
  EXPECT_EQ(io.screen.cursorCol(), 9);
  EXPECT_TRUE(io.screen.cursorVisible());
}

TEST_F(SessionWatchTest, MinutesBeyondThreeColumnsShowAs999) {
  door.SessionEnd = ClockNow(door) + 1440 * 60;
  StatusLine(door);
  EXPECT_EQ(io.screen.RowText(24).substr(73), " TL:999");
  door.SessionEnd -= 1441 * 60 - 1000 * 60;  // 999 minutes and some seconds left
  CheckTime(door);
  EXPECT_EQ(io.screen.RowText(24).substr(73), " TL:999");
}

TEST_F(SessionWatchTest, StatusLinesFillRows24And25InYellowOnBlue) {
  struct Case {
    const char* what;
    std::string name;
    bool local;
    std::string row24;
  } cases[] = {
      {"title fits", "JOHN SMITH", false,
       " JOHN SMITH (REMOTE)" + std::string(19, ' ') + "Veilcard!  v1.1" + std::string(20, ' ') +
           " TL:45"},
      {"local call", "JOHN SMITH", true,
       " JOHN SMITH (LOCAL) " + std::string(19, ' ') + "Veilcard!  v1.1" + std::string(20, ' ') +
           " TL:45"},
      {"title left out", std::string(50, 'N'), false,
       " " + std::string(50, 'N') + " (REMOTE)" + std::string(14, ' ') + " TL:45"},
      {"name cut to the row", std::string(70, 'N'), false,
       " " + std::string(65, 'N') + "(REMOTE) TL:45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    door.CallerName = c.name;
    door.LocalMode = c.local;
    io.ClearWholeScreen();
    ClearRecords();
    StatusLine(door);
    ASSERT_EQ(c.row24.size(), 80u);
    EXPECT_EQ(io.screen.RowText(24), c.row24);
    EXPECT_EQ(io.screen.RowText(25), " F8-Exit" + std::string(72, ' '));
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(io.screen.cell(24, col).attribute, 30);
      EXPECT_EQ(io.screen.cell(25, col).attribute, 30);
    }
    EXPECT_EQ(io.localOutput, "");  // no colour to continue in without ANSI
    EXPECT_EQ(io.screen.cursorRow(), 1);
  }
}

TEST_F(SessionWatchTest, TheConsoleGoesOnInTheCallersColour) {
  door.AnsiMode = true;
  door.CurFore = 14;
  door.CurBack = 1;
  StatusLine(door);
  EXPECT_EQ(io.localOutput, "\x1b[0;1;33;44m");
  EXPECT_EQ(io.lineOutput, "");
}

TEST_F(SessionWatchTest, CarrierLossEndsTheDoorWithOneLogLineAndNothingMoreSent) {
  io.DropCarrierAt(After(5000));
  ColorPrint(door, Colour::LightGrey, Newline::Yes, "before");
  const std::string sent = io.lineOutput;
  const std::int64_t start = io.MonotonicMillis();
  EXPECT_EQ(Prompt(), 7);
  EXPECT_LE(io.MonotonicMillis() - start, 5000 + 1000);
  EXPECT_EQ(FileText("AUGURY.ERR"), "12:00:05/01-15-2026 JOHN SMITH has dropped carrier!\r\n");
  EXPECT_FALSE(io.LineIsOpen());
  EXPECT_EQ(io.lineOutput.substr(0, sent.size()), sent);
  EXPECT_EQ(io.localOutput.find("has dropped carrier!\r\n") == std::string::npos, false);
}

TEST_F(SessionWatchTest, WaitsAreBoundedByTheNextDeadline) {
  door.TimeCheckOff = true;
  EXPECT_EQ(WatchWaitMillis(door), 1000);
  door.TimeCheckOff = false;
  door.BellTime = ClockNow(door);  // a bell is due now
  EXPECT_EQ(WatchWaitMillis(door), 0);
  door.BellTime = ClockNow(door) + 60;
  door.IdleDeadline = ClockNow(door) + 300;
  door.SessionEnd = ClockNow(door) + 2700 + 30;
  EXPECT_GT(WatchWaitMillis(door), 0);
  EXPECT_LE(WatchWaitMillis(door), 1000);
}

}  // namespace
}  // namespace door
