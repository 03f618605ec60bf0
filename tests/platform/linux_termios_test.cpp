#include "platform/linux_termios.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct FormatCase {
  std::int32_t speed;
  char parity;
  int dataBits;
  int stopBits;
  PortStatus expected;  // carrier aside
};

class LineFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(LineFormats, ApplyThenDescribe) {
  const FormatCase& c = GetParam();
  termios settings{};
  cfsetospeed(&settings, B1200);
  cfsetispeed(&settings, B1200);
  LineSettings line;
  line.speed = c.speed;
  line.parity = c.parity;
  line.dataBits = c.dataBits;
  line.stopBits = c.stopBits;
  ApplyLineSettings(settings, line);
  EXPECT_EQ(DescribeSettings(settings), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LineFormats,
                         testing::Values(FormatCase{2400, 'N', 8, 1, {false, 2400, 8, 1, 0}},
                                         FormatCase{300, 'E', 7, 1, {false, 300, 7, 1, 2}},
                                         FormatCase{9600, 'O', 7, 2, {false, 9600, 7, 2, 1}},
                                         FormatCase{19200, 'N', 5, 1, {false, 19200, 5, 1, 0}},
                                         FormatCase{38400, 'N', 6, 2, {false, 38400, 6, 2, 0}},
                                         FormatCase{57600, 'N', 8, 1, {false, 57600, 8, 1, 0}},
                                         FormatCase{115200, 'N', 8, 1, {false, 115200, 8, 1, 0}},
                                         // Speed 0 and speeds without a constant
                                         // (a modem's connect rate) leave the device's.
                                         FormatCase{0, 'N', 8, 1, {false, 1200, 8, 1, 0}},
                                         FormatCase{14400, 'N', 8, 1, {false, 1200, 8, 1, 0}}));

TEST(LinuxTermios, LineIsRawLocalAndKeepsTheCallerOnClose) {
  termios settings{};
  settings.c_iflag = ICRNL | IXON;
  settings.c_oflag = OPOST | ONLCR;
  settings.c_lflag = ECHO | ICANON | ISIG;
  settings.c_cflag = HUPCL;
  LineSettings line;
  ApplyLineSettings(settings, line);
  EXPECT_EQ(settings.c_iflag & (ICRNL | IXON), 0u);
  EXPECT_EQ(settings.c_oflag & OPOST, 0u);
  EXPECT_EQ(settings.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_NE(settings.c_cflag & CLOCAL, 0u);
  EXPECT_NE(settings.c_cflag & CREAD, 0u);
  EXPECT_EQ(settings.c_cflag & HUPCL, 0u);
  EXPECT_EQ(settings.c_cc[VMIN], 0);
  EXPECT_EQ(settings.c_cc[VTIME], 0);
}

TEST(LinuxTermios, HardwareFlowControlUnlessClearToSendIgnored) {
  termios settings{};
  LineSettings line;
  ApplyLineSettings(settings, line);
  EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
  line.ignoreClearToSend = true;
  ApplyLineSettings(settings, line);
  EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
}

TEST(LinuxTermios, ParityErrorsCheckedOnlyWhenAskedAndParityIsOn) {
  termios settings{};
  LineSettings line;
  line.reportParityErrors = true;
  ApplyLineSettings(settings, line);
  EXPECT_EQ(settings.c_iflag & INPCK, 0u);
  line.parity = 'E';
  ApplyLineSettings(settings, line);
  EXPECT_NE(settings.c_iflag & INPCK, 0u);
}

TEST(LinuxTermios, SpeedTable) {
  for (const std::int32_t speed : {110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    EXPECT_EQ(SpeedValue(SpeedConstant(speed)), speed);
  EXPECT_EQ(SpeedConstant(28800), B0);
  EXPECT_EQ(SpeedValue(B0), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

termios Cooked() {
  termios t{};
  t.c_iflag = ICRNL | IXON;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD;
  t.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

termios Raw(termios t) {
  MakeRaw(t);
  return t;
}

// Two doors share a terminal: the second finds it raw. Whichever ends first,
// the terminal ends as the first found it; one door alone gives back exactly
// what it found.
TEST(LinuxTermios, UndoingTheDoorsChangesGivesBackWhatItFound) {
  const termios cooked = Cooked();
  const termios raw = Raw(cooked);
  const auto same = [](const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
  };
  EXPECT_TRUE(same(UndoChanges(raw, cooked, raw), cooked)) << "one door";
  // The first door ends first, then the second (which found it raw).
  termios now = UndoChanges(raw, cooked, raw);
  now = UndoChanges(now, raw, raw);
  EXPECT_TRUE(same(now, cooked)) << "first door ends first";
  // The second ends first: it changed nothing, so nothing changes.
  now = UndoChanges(raw, raw, raw);
  EXPECT_TRUE(same(now, raw));
  now = UndoChanges(now, cooked, raw);
  EXPECT_TRUE(same(now, cooked)) << "second door ends first";
  // A change someone else made meanwhile is kept.
  termios other = raw;
  other.c_cflag |= CSTOPB;
  EXPECT_TRUE(UndoChanges(other, cooked, raw).c_cflag & CSTOPB);
}

}  // namespace
}  // namespace platform
