#include "door/local_login.h"

#include "door/config_file.h"
#include "door/door_init.h"
#include "start_fixture.h"

namespace door {
namespace {

using LocalLoginTest = StartFixture;

TEST_F(LocalLoginTest, DropFileNamedLocalCallerKeepsNameAndTime) {
  door.PortSpec = "LOCAL";
  door.CallerName = "SAM SYSOP";
  door.SessionEnd = 50000;
  door.ComPort = 2;
  LocalLogin(door);
  EXPECT_TRUE(door.LocalMode);
  EXPECT_TRUE(door.AnsiMode);
  EXPECT_EQ(door.ComPort, 0);
  EXPECT_FALSE(door.TimeCheckOff);
  EXPECT_EQ(door.SessionEnd, 50000);
  EXPECT_EQ(io.clearWholeScreenCalls, 0);
}

TEST_F(LocalLoginTest, PromptIsLocalOnlyAndEmptyAnswerTakesTheOperator) {
  door.SysopName = "SAM SYSOP";
  io.QueueLocalKeys("   \r");
  LocalLogin(door);
  EXPECT_EQ(door.CallerName, "SAM SYSOP");
  EXPECT_NE(io.localOutput.find("Enter your first and last name (RETURN for SAM SYSOP): "),
            std::string::npos);
  EXPECT_EQ(io.lineOutput, "");
}

TEST_F(LocalLoginTest, WithNoOperatorNameConfiguredAnEmptyAnswerAsksAgain) {
  // SYSOPF= and SYSOPL= left out: RETURN would log in a blank name, which the
  // player list would keep for good. NONE has no name to take either.
  for (const char* mode : {"", "NONE"}) {
    door.StartMode = mode;
    door.SysopName = " ";
    io.QueueLocalKeys("\r  \rann lee\r");
    LocalLogin(door);
    EXPECT_EQ(door.CallerName, "ANN LEE") << mode;
    EXPECT_FALSE(door.TimeCheckOff) << mode;
  }
}

TEST_F(LocalLoginTest, NoneStartNeverTimesOut) {
  door.StartMode = "NONE";
  door.SysopName = "SAM SYSOP";
  LocalLogin(door);
  EXPECT_TRUE(door.TimeCheckOff);
  EXPECT_EQ(door.TimeLeft, 59940);
}

TEST_F(LocalLoginTest, RemoteNameIsLimitedToThirtyCharacters) {
  door.PortSpec = "COM1:2400,N,8,1,CS,DS,CD,PE,DT";
  door.SessionEnd = ClockNow(door) + 1800;
  io.QueueLineBytes("abcdefghijklmnopqrstuvwxyz0123456789\r");
  AskCallerName(door);
  EXPECT_EQ(door.CallerName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  EXPECT_EQ(door.ComPort, 1);
  EXPECT_FALSE(io.LineIsOpen());
  EXPECT_EQ(io.lineOutput.substr(0, 1), "\f");
}

// The operator sees the whole status line while the caller is asked, not
// only the minutes the session watch keeps up to date.
TEST_F(LocalLoginTest, RemoteNamePromptShowsTheWholeStatusLine) {
  door.PortSpec = "COM1:2400,N,8,1";
  door.ProgramTitle = "Veilcard!  v1.1";
  door.SessionEnd = ClockNow(door) + 1800;
  io.QueueLineBytes("ann lee\r");
  AskCallerName(door);
  const std::string status = io.screen.RowText(24);
  EXPECT_EQ(status.substr(0, 10), "  (REMOTE)") << status;
  EXPECT_NE(status.find("Veilcard!  v1.1"), std::string::npos) << status;
  EXPECT_EQ(status.substr(75), "TL:30") << status;
  EXPECT_EQ(io.screen.RowText(25).substr(0, 8), " F8-Exit");
}

TEST_F(LocalLoginTest, NamePromptInLocalModeUsesTheKeyboard) {
  door.LocalMode = true;
  door.SessionEnd = ClockNow(door) + 1800;
  io.QueueLocalKeys("\r \rmoon child\r");
  AskCallerName(door);
  EXPECT_EQ(door.CallerName, "MOON CHILD");
  EXPECT_EQ(io.openLineCalls, 0);
}

TEST_F(LocalLoginTest, SampleConfigurationStartsLocally) {
  CopyFixture("../../../data/VEILCARD.CFG", "VEILCARD.CFG");
  const DoorConfig config = ParseConfig(Read("VEILCARD.CFG"));
  EXPECT_EQ(config.doorFile, "");
  EXPECT_EQ(config.sysopFirst + " " + config.sysopLast, "Sam Sysop");
  EXPECT_EQ(config.comDevices, (PortDevices{}));
  door.ProgramTitle = "Veilcard!  v1.1";
  io.QueueLocalKeys("\r");
  DoorInit(door, "");
  EXPECT_EQ(door.CallerName, "SAM SYSOP");
  EXPECT_EQ(door.IdleLimit, 59940);
  EXPECT_EQ(door.ExtraLine, "Welcome to the Crystal Cave");
  EXPECT_EQ(io.screen.RowText(24).substr(0, 19), " SAM SYSOP (LOCAL) ");
}

}  // namespace
}  // namespace door
