#include "platform/watch_protocol.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WatchProtocol, InfoAndScreenComeBackAsSent) {
  const WatchInfo info{4242, "ANN LEE", "COM1", 17, "choosing a layout"};
  const auto decodedInfo = DecodeWatchMessage(EncodeWatchInfo(info));
  ASSERT_TRUE(decodedInfo);
  EXPECT_EQ(decodedInfo->kind, WatchMessage::Kind::Info);
  EXPECT_EQ(decodedInfo->info, info);

  ScreenModel screen;
  screen.Print("\x1b[1;33;44mThe Tower\r\n\xC9\xCD\xBB");
  screen.VideoWrite(24, 1, " ANN LEE", 0x1E);
  screen.SetCursorVisible(false);
  const std::string bytes = EncodeWatchScreen(screen);
  EXPECT_EQ(bytes.size(), kWatchScreenSize);
  const auto decoded = DecodeWatchMessage(bytes);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->kind, WatchMessage::Kind::Screen);
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kCols; ++col)
      ASSERT_EQ(decoded->screen.cell(row, col), screen.cell(row, col)) << row << "," << col;
  }
  EXPECT_EQ(decoded->screen.cursorRow(), screen.cursorRow());
  EXPECT_EQ(decoded->screen.cursorCol(), screen.cursorCol());
  EXPECT_FALSE(decoded->screen.cursorVisible());
}

TEST(WatchProtocol, FieldsLoseLineEndsAndControlBytes) {
  const auto decoded =
      DecodeWatchMessage(EncodeWatchInfo({1, "EVE\n5\nX\x1b[2J", "COM1", -1, "at\rthe prompt"}));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->info.caller, "EVE5X[2J");
  EXPECT_EQ(decoded->info.activity, "atthe prompt");
  EXPECT_EQ(decoded->info.minutesLeft, -1);
}

TEST(WatchProtocol, AnythingButAWholeMessageIsRefused) {
  const std::string screen = EncodeWatchScreen(ScreenModel());
  for (const std::string& bytes :
       {std::string(), std::string("X"), std::string("I1\nA\nB\n2"), std::string("Ix\nA\nB\n2\nC"),
        screen.substr(0, screen.size() - 1), screen + "!"}) {
    EXPECT_FALSE(DecodeWatchMessage(bytes)) << bytes.size();
  }
}

TEST(WatchProtocol, SocketNamesCarryTheHostAndTheProcess) {
  EXPECT_EQ(WatchSocketName("bbs1", 321), ".veilcard.bbs1.321.watch");
  EXPECT_EQ(WatchSocketPid(".veilcard.bbs1.321.watch", "bbs1"), 321);
  EXPECT_EQ(WatchSocketPid(".veilcard.bbs2.321.watch", "bbs1"), 0);
  EXPECT_EQ(WatchSocketPid(".veilcard.bbs1.321.watch.new", "bbs1"), 0);
  EXPECT_EQ(WatchSocketPid(".veilcard.bbs1.x.watch", "bbs1"), 0);
  EXPECT_EQ(WatchSocketPid(".veilcard.bbs1.-3.watch", "bbs1"), 0);
  EXPECT_EQ(WatchSocketPid("AUGURY.STS", "bbs1"), 0);
}

}  // namespace
}  // namespace platform
