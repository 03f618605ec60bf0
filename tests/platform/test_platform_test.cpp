#include "platform/test_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace platform {
namespace {

TEST(TestPlatform, KeysArriveInOrderAndWhenScripted) {
  TestPlatform io;
  const std::int64_t start = io.MonotonicMillis();
  io.QueueLocalKey("a");
  io.QueueLocalKey(TestPlatform::F8, start + 70'000);
  EXPECT_EQ(io.ReadLocalKey(), "a");
  EXPECT_EQ(io.ReadLocalKey(), "");
  io.WaitForInput(60'000);
  EXPECT_EQ(io.MonotonicMillis(), start + 60'000);
  EXPECT_EQ(io.ReadLocalKey(), "");
  io.WaitForInput(60'000);  // wakes at the arrival, not after the full wait
  EXPECT_EQ(io.MonotonicMillis(), start + 70'000);
  EXPECT_EQ(io.ReadLocalKey(), std::string("\0\x42", 2));
}

TEST(TestPlatform, WaitReturnsAtOnceWhenInputIsReady) {
  TestPlatform io;
  io.QueueLocalKeys("yes");
  const std::int64_t start = io.MonotonicMillis();
  io.WaitForInput(5000);
  EXPECT_EQ(io.MonotonicMillis(), start);
  std::string typed = io.ReadLocalKey();
  typed += io.ReadLocalKey();
  typed += io.ReadLocalKey();
  EXPECT_EQ(typed, "yes");
}

TEST(TestPlatform, WaitLocalKeyJumpsToArrivalAndThrowsWhenNothingQueued) {
  TestPlatform io;
  io.QueueLocalKey(TestPlatform::ExtendedKey(0x3b), io.MonotonicMillis() + 2500);
  const std::int64_t start = io.MonotonicMillis();
  EXPECT_EQ(io.WaitLocalKey(), std::string("\0\x3b", 2));
  EXPECT_EQ(io.MonotonicMillis(), start + 2500);
  EXPECT_THROW(io.WaitLocalKey(), TestPlatform::NothingToWaitFor);
}

TEST(TestPlatform, EndlessWaitThrowsInsteadOfHanging) {
  TestPlatform io;
  EXPECT_THROW(
      {
        for (;;) io.WaitForInput(1000);
      },
      TestPlatform::NothingToWaitFor);
  TestPlatform zeroWaits;
  EXPECT_THROW(
      {
        for (;;) zeroWaits.WaitForInput(0);
      },
      TestPlatform::NothingToWaitFor);
}

TEST(TestPlatform, LongScriptedWaitsStayWithinBudget) {
  TestPlatform io;
  io.QueueLocalKey("x", io.MonotonicMillis() + 3'600'000);
  while (io.ReadLocalKey().empty()) io.WaitForInput(1000);
  EXPECT_EQ(io.waitCalls, 3600);
}

TEST(TestPlatform, ClockTextsFollowTheFakeClock) {
  TestPlatform io;
  io.SetClock(23 * 3600 + 59 * 60 + 58.4, "12-31-2026");
  EXPECT_EQ(io.TimeText(), "23:59:58");
  EXPECT_EQ(io.DateText(), "12-31-2026");
  io.Advance(200);
  EXPECT_EQ(io.TimeText(), "23:59:59");  // 58.6 rounds up
  io.Sleep(2000);
  EXPECT_NEAR(io.SecondsSinceMidnight(), 0.6, 1e-9);  // past midnight
  EXPECT_EQ(io.TimeText(), "00:00:01");
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>{2000});
}

TEST(TestPlatform, SeedsDiffer) {
  TestPlatform io;
  io.SetSeed(7);
  EXPECT_EQ(io.FreshSeed(), 7u);
  EXPECT_EQ(io.FreshSeed(), 8u);
}

TEST(TestPlatform, LineRecordsSettingsBytesAndCarrier) {
  TestPlatform io;
  io.QueueLineBytes("hi");
  EXPECT_EQ(io.LineReadByte(), -1);  // not open yet
  LineSettings settings;
  settings.device = "/dev/ttyS0";
  settings.speed = 38400;
  EXPECT_TRUE(io.OpenLine(settings));
  EXPECT_EQ(io.lastLineSettings, settings);
  EXPECT_TRUE(io.LineCarrier());
  EXPECT_EQ(io.LineReadByte(), 'h');
  EXPECT_EQ(io.LineReadByte(), 'i');
  EXPECT_EQ(io.LineReadByte(), -1);
  io.LineSend("hello");
  EXPECT_EQ(io.lineOutput, "hello");
  io.CloseLine();
  EXPECT_FALSE(io.LineIsOpen());
  EXPECT_FALSE(io.LineCarrier());
  io.LineSend("more");
  EXPECT_EQ(io.lineOutput, "hello");
  EXPECT_EQ(io.closeLineCalls, 1);
}

TEST(TestPlatform, OpenLineCanFail) {
  TestPlatform io;
  io.SetOpenLineResult(false);
  EXPECT_FALSE(io.OpenLine(LineSettings{}));
  EXPECT_FALSE(io.LineIsOpen());
}

TEST(TestPlatform, CarrierDropsAfterBytes) {
  TestPlatform io;
  io.OpenLine(LineSettings{});
  io.DropCarrierAfterBytes(5);
  io.LineSend("abc");
  EXPECT_TRUE(io.LineCarrier());
  io.LineSend("defgh");
  EXPECT_FALSE(io.LineCarrier());
  io.LineSend("ijk");
  EXPECT_EQ(io.lineOutput, "abcde");
}

TEST(TestPlatform, CarrierDropsAtTimeAndWakesTheWait) {
  TestPlatform io;
  io.OpenLine(LineSettings{});
  const std::int64_t start = io.MonotonicMillis();
  io.DropCarrierAt(start + 1500);
  io.WaitForInput(10'000);
  EXPECT_EQ(io.MonotonicMillis(), start + 1500);
  EXPECT_FALSE(io.LineCarrier());
  io.WaitForInput(10'000);  // a hung-up line ends every wait at once
  EXPECT_EQ(io.MonotonicMillis(), start + 1500);
}

TEST(TestPlatform, QueryPortAnswersPerDevice) {
  TestPlatform io;
  const PortStatus com1{true, 19200, 8, 1, 0};
  io.SetPortStatus("/dev/ttyS0", com1);
  EXPECT_EQ(io.QueryPort("/dev/ttyS0"), com1);
  EXPECT_EQ(io.QueryPort("/dev/ttyS1"), PortStatus{});
}

TEST(TestPlatform, ScreenCallsReachTheModel) {
  TestPlatform io;
  io.LocalPrint("\x1b[0;1;33;44mAb\r\n");
  io.VideoWrite(24, 78, " 45", 30);
  EXPECT_EQ(io.localOutput, "\x1b[0;1;33;44mAb\r\n");
  EXPECT_EQ(io.CursorRow(), 2);
  EXPECT_EQ(io.CursorCol(), 1);
  EXPECT_EQ(io.screen.cell(1, 2), (Cell{'b', 0x1e}));
  EXPECT_EQ(io.screen.RowText(24).substr(77), " 45");
  EXPECT_EQ(io.videoWrites.size(), 1u);
  io.SetCursorPosition(5, 6);
  io.SetCursorVisible(false);
  EXPECT_EQ(io.CursorRow(), 5);
  EXPECT_FALSE(io.screen.cursorVisible());
  io.ClearWholeScreen();
  EXPECT_EQ(io.screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(io.clearWholeScreenCalls, 1);
}

TEST(TestPlatform, FilesUseDiskUnlessFailuresInjected) {
  TestPlatform io;
  const support::TempDir dir("veilcard_tp");
  const std::string path = dir.string() + "/LOG.TXT";
  EXPECT_EQ(io.ReadFile(path), std::nullopt);
  EXPECT_TRUE(io.AppendFile(path, "one\r\n"));
  io.FailOpens(path, 2);
  EXPECT_FALSE(io.AppendFile(path, "lost\r\n"));
  EXPECT_EQ(io.ReadFile(path), std::nullopt);
  EXPECT_TRUE(io.AppendFile(path, "two\r\n"));
  EXPECT_EQ(io.ReadFile(path), "one\r\ntwo\r\n");
  EXPECT_EQ(io.appendedPaths.size(), 2u);
  EXPECT_EQ(io.LastFileFault(), TestPlatform::BusyFault());  // the failures' default
  io.FailOpens(path, 1, TestPlatform::DeniedFault());
  EXPECT_EQ(io.ReadFile(path), std::nullopt);
  EXPECT_EQ(io.LastFileFault(), TestPlatform::DeniedFault());
  io.SetOpenLineResult(false, {FileFault::Kind::NotFound, "No such file or directory"});
  EXPECT_FALSE(io.OpenLine(LineSettings{}));
  EXPECT_EQ(io.LastFileFault().kind, FileFault::Kind::NotFound);
}

}  // namespace
}  // namespace platform
