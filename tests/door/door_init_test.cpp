#include "door/door_init.h"

#include "door/error_report.h"
#include "door/input.h"
#include "start_fixture.h"

namespace door {
namespace {

constexpr std::int32_t kNoon = 12 * 3600;  // the scripted clock's start

class DoorInitTest : public StartFixture {
 protected:
  int Start(std::string_view commandLine) {
    return ExitCodeOf([&] { DoorInit(door, commandLine); });
  }
  std::string Row(int row) const { return io.screen.RowText(row); }
  static constexpr const char* kSysop = "SYSOPF=Sam\r\nSYSOPL=Sysop\r\n";
};

TEST_F(DoorInitTest, LocalStartsAskTheOperator) {
  struct Case {
    const char* commandLine;
    const char* keys;
    const char* callerName;
    const char* startMode;
  } cases[] = {
      {"", "\r", "SAM SYSOP", ""},
      {"LOCAL", "john smith\r", "JOHN SMITH", "LOCAL"},
      {"local", "  ann lee  \r", "ANN LEE", "LOCAL"},
      {"", "abcdefghijklmnopqrstuvwxyz\r", "ABCDEFGHIJKLMNOPQRST", ""},
  };
  Write("VEILCARD.CFG", std::string(kSysop) + "DOORFILE=DOOR.SYS\r\n");
  for (const Case& c : cases) {
    platform::TestPlatform machine;
    DoorState state(machine);
    machine.QueueLocalKeys(c.keys);
    DoorInit(state, c.commandLine);
    EXPECT_EQ(state.CallerName, c.callerName) << c.commandLine;
    EXPECT_EQ(state.StartMode, c.startMode);
    EXPECT_TRUE(state.LocalMode);
    EXPECT_TRUE(state.AnsiMode);
    EXPECT_FALSE(state.TimeCheckOff);
    EXPECT_EQ(state.SessionEnd, kNoon + 59940);
    EXPECT_EQ(state.IdleLimit, 59940);
    EXPECT_EQ(machine.openLineCalls, 0);
    EXPECT_EQ(machine.screen.RowText(24).substr(0, std::string(c.callerName).size() + 10),
              " " + std::string(c.callerName) + " (LOCAL) ");
  }
}

TEST_F(DoorInitTest, NoneTakesTheOperatorWithoutAsking) {
  Write("veilcard.cfg", "SYSOPF= Ann\r\nSYSOPL=Lee\r\n");
  EXPECT_EQ(Start("none"), -1);
  EXPECT_EQ(door.SysopName, " ANN LEE");
  EXPECT_EQ(door.CallerName, " ANN LEE");
  EXPECT_TRUE(door.TimeCheckOff);
  EXPECT_EQ(io.PendingLocalKeys(), 0u);
  EXPECT_NE(io.localOutput.find("\f"), std::string::npos);
  EXPECT_EQ(Row(24).substr(0, 18), "  ANN LEE (LOCAL) ");
  EXPECT_EQ(Row(25).substr(0, 8), " F8-Exit");
}

TEST_F(DoorInitTest, QuestionMarkShowsTheHelpFirst) {
  Write("VEILCARD.CFG", kSysop);
  Write("AUGURY.HLP", "How to start Veilcard\r\n");
  io.QueueLocalKeys("y\r");
  EXPECT_EQ(Start("?"), -1);
  EXPECT_NE(io.localOutput.find("How to start Veilcard"), std::string::npos);
  EXPECT_EQ(door.CallerName, "SAM SYSOP");
  EXPECT_EQ(door.StartMode, "");
  io.QueueLocalKeys("n");
  DoorState again(io);
  again.HelpName = "AUGURY.HLP";
  EXPECT_EQ(ExitCodeOf([&] { DoorInit(again, "?"); }), 0);
}

TEST_F(DoorInitTest, FirstConfigurationFileInSortedOrder) {
  Write("zeta.cfg", "SYSOPF=Zed\r\n");
  Write("ALPHA.CFG", "SYSOPF=Al\r\n");
  EXPECT_EQ(Start("NONE"), -1);
  EXPECT_EQ(door.SysopName, "AL ");
}

TEST_F(DoorInitTest, MissingConfigurationIsErrorFour) {
  struct Case {
    const char* commandLine;
    const char* named;
  } cases[] = {
      {"", "*.CFG"}, {"NONE", "*.CFG"}, {"VEILCARD.CFG ", "VEILCARD.CFG "}, {"LOCAL ", "LOCAL "}};
  Write("VEILCARD.CFG", kSysop);
  Write("readme.txt", "");
  for (const Case& c : cases) {
    platform::TestPlatform machine;
    DoorState state(machine);
    state.ErrLogName = "AUGURY.ERR";
    if (std::string_view(c.commandLine).empty() || std::string_view(c.commandLine) == "NONE") {
      std::filesystem::rename("VEILCARD.CFG", "VEILCARD.OLD");
    }
    EXPECT_EQ(ExitCodeOf([&] { DoorInit(state, c.commandLine); }), 4) << c.commandLine;
    EXPECT_NE(machine.localOutput.find(ErrorMessage(-4, c.named)), std::string::npos)
        << c.commandLine;
    if (std::filesystem::exists("VEILCARD.OLD"))
      std::filesystem::rename("VEILCARD.OLD", "VEILCARD.CFG");
  }
}

TEST_F(DoorInitTest, NamedConfigurationFoundInAnyCase) {
  std::filesystem::create_directory("doors");
  Write("doors/veilcard.cfg", kSysop);
  io.QueueLocalKeys("\r");
  EXPECT_EQ(Start("doors/VEILCARD.CFG"), -1);
  EXPECT_EQ(door.CallerName, "SAM SYSOP");
  EXPECT_TRUE(door.LocalMode);  // no DOORFILE=: the local login
}

TEST_F(DoorInitTest, ConfigurationHeldOpenIsErrorOneAfterTenTries) {
  Write("VEILCARD.CFG", kSysop);
  io.FailOpens("VEILCARD.CFG", 10);
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>(9, 1000));
  EXPECT_NE(Read("AUGURY.ERR")
                .find("Error #1 occured within the DoorInit SUB.\r\n      * VEILCARD.CFG: File "
                      "sharing timeout error (Resource temporarily unavailable).\r\n"),
            std::string::npos);
}

TEST_F(DoorInitTest, RemoteStartFromDoorSys) {
  CopyFixture("wildcat/DOOR.SYS", "door.sys");
  Write("VEILCARD.CFG",
        std::string(kSysop) + "DOORFILE=DOOR.SYS\r\nCOM2=/dev/pts/5\r\nIRQ=4\r\nEXTRA= Hi \r\n");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_FALSE(door.LocalMode);
  EXPECT_TRUE(door.AnsiMode);
  EXPECT_EQ(door.CallerName, "JOHN SMITH");
  EXPECT_EQ(door.PortSpec, "COM2:38400,N,8,1,CS,DS,CD,PE,DT");
  EXPECT_EQ(door.ComPort, 2);
  EXPECT_EQ(door.SessionStart, kNoon);
  EXPECT_EQ(door.SessionEnd, kNoon + 2700);
  EXPECT_EQ(door.TimeLeft, 2700);
  EXPECT_EQ(door.IdleLimit, 300);
  EXPECT_EQ(door.IrqSetting, "4");
  EXPECT_EQ(door.ExtraLine, " Hi ");
  EXPECT_TRUE(io.LineIsOpen());
  EXPECT_EQ(io.lastLineSettings->device, "/dev/pts/5");
  EXPECT_EQ(io.lastLineSettings->speed, 38400);
  EXPECT_EQ(io.lineOutput, "\f");
  EXPECT_EQ(Row(24).substr(0, 20), " JOHN SMITH (REMOTE)");
  EXPECT_EQ(Row(24).substr(75), "TL:45");
}

TEST_F(DoorInitTest, MaxTimeAndKbTime) {
  struct Case {
    const char* config;
    std::int32_t timeLeft;
    std::int32_t idleLimit;
  } cases[] = {
      {"MAXTIME=30\r\n", 1800, 300},        {"MAXTIME=60\r\n", 2700, 300},
      {"MAXTIME=0\r\n", 2700, 300},         {"MAXTIME=-10\r\n", 2700, 300},
      {"maxtime=30\r\n", 2700, 300},        {" MAXTIME=30\r\n", 2700, 300},
      {"KBTIME=2.5\r\n", 2700, 150},        {"MAXTIME=30\r\nMAXTIME=40\r\nKBTIME=1\r\n", 2400, 60},
      {"KBTIME=9e7\r\n", 2700, 1073741823},
  };
  CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
  for (const Case& c : cases) {
    Write("VEILCARD.CFG", std::string("DOORFILE=DOOR.SYS\r\n") + c.config);
    platform::TestPlatform machine;
    DoorState state(machine);
    DoorInit(state, "VEILCARD.CFG");
    EXPECT_EQ(state.TimeLeft, c.timeLeft) << c.config;
    EXPECT_EQ(state.SessionEnd, kNoon + c.timeLeft) << c.config;
    EXPECT_EQ(state.IdleLimit, c.idleLimit) << c.config;
    // The caller's first answer comes well within every limit.
    machine.QueueLineBytes("y\r");
    EXPECT_EQ(ExitCodeOf([&] { LineInput(state, 7, 1, 0, "", 7, "", ""); }), -1) << c.config;
  }
}

TEST_F(DoorInitTest, ComPortRewritesThePortDigit) {
  struct Case {
    const char* comPort;
    const char* portSpec;
    int port;
    const char* device;
  } cases[] = {
      {"COMPORT=2\r\n", "COM2:2400,N,8,1,CS,DS,CD,PE,DT", 2, "/dev/ttyS1"},
      {"COMPORT=1\r\n", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"COMPORT=0\r\n", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"COMPORT=3.6\r\n", "COM4:2400,N,8,1,CS,DS,CD,PE,DT", 4, "STDIO"},
  };
  Write("DOOR.SYS", "COM1:\r\n2400\r\n8\r\n1\r\nN\r\n" + std::string(4, '\n') + "JOHN SMITH\r\n");
  for (const Case& c : cases) {
    Write("VEILCARD.CFG",
          std::string("DOORFILE=DOOR.SYS\r\nCOM1=/dev/pts/1\r\nCOM4=STDIO\r\n") + c.comPort);
    platform::TestPlatform machine;
    DoorState state(machine);
    DoorInit(state, "VEILCARD.CFG");
    EXPECT_EQ(state.PortSpec, c.portSpec) << c.comPort;
    EXPECT_EQ(state.ComPort, c.port) << c.comPort;
    EXPECT_EQ(machine.lastLineSettings->device, c.device) << c.comPort;
  }
}

TEST_F(DoorInitTest, DropFileCallerAtTheBoardKeyboard) {
  CopyFixture("local/DOOR.SYS", "DOOR.SYS");
  Write("VEILCARD.CFG", std::string(kSysop) + "DOORFILE=DOOR.SYS\r\n");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_TRUE(door.LocalMode);
  EXPECT_EQ(door.ComPort, 0);
  EXPECT_EQ(door.CallerName, "SAM SYSOP");
  EXPECT_EQ(door.SessionEnd, kNoon + 90 * 60);
  EXPECT_FALSE(door.TimeCheckOff);
  EXPECT_EQ(io.localOutput.find('\f'), std::string::npos);  // the screen is not cleared
  EXPECT_EQ(Row(24).substr(0, 19), " SAM SYSOP (LOCAL) ");
  EXPECT_EQ(io.openLineCalls, 0);
}

TEST_F(DoorInitTest, DirectWithoutCarrierLogsInLocally) {
  Write("VEILCARD.CFG", std::string(kSysop) + "DOORFILE=DIRECT\r\nCOMPORT=1\r\n");
  io.QueueLocalKeys("ann lee\r");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_TRUE(door.LocalMode);
  EXPECT_EQ(door.ComPort, 0);
  EXPECT_EQ(door.CallerName, "ANN LEE");
  EXPECT_EQ(door.SessionEnd, kNoon + 59940);
  EXPECT_EQ(io.clearWholeScreenCalls, 1);
}

TEST_F(DoorInitTest, DirectCallerIsProbedAndAskedForTheName) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\nCOMPORT=1\r\nCOM1=/dev/pts/7\r\n");
  io.SetPortStatus("/dev/pts/7", {true, 38400, 8, 1, 0});
  io.QueueLineBytes("\x1b[5;1R");
  // A blank answer is asked again; the name comes on the second prompt.
  io.QueueLineBytes("   \rjane doe\r", io.MonotonicMillis() + 5000);
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_FALSE(door.LocalMode);
  EXPECT_TRUE(door.AnsiMode);
  EXPECT_EQ(door.CallerName, "JANE DOE");
  EXPECT_EQ(door.PortSpec, "COM1:38400,N,8,1,CS,DS,CD,PE,DT");
  EXPECT_EQ(door.SessionEnd, kNoon + 1800);
  EXPECT_TRUE(io.LineIsOpen());
  EXPECT_EQ(io.openLineCalls, 3);  // probe, name prompt, the session
  std::size_t prompts = 0;
  for (auto at = io.lineOutput.find("Please enter your first and last name: ");
       at != std::string::npos; at = io.lineOutput.find("Please enter", at + 1)) {
    ++prompts;
  }
  EXPECT_EQ(prompts, 2u);
  EXPECT_NE(io.lineOutput.find("your account in this program.\r\n\r\n"), std::string::npos);
  EXPECT_EQ(Row(24).substr(0, 18), " JANE DOE (REMOTE)");
  EXPECT_EQ(Row(24).substr(75), "TL:29");  // five seconds went on the name
}

TEST_F(DoorInitTest, LineThatCannotOpenIsErrorOne) {
  CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
  Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\n");
  io.SetOpenLineResult(false);
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_EQ(io.openLineCalls, 10);
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>(9, 1000));
}

TEST_F(DoorInitTest, LineDeviceMissingOrRefusedIsErrorOneAtOnceNamingIt) {
  const platform::FileFault faults[] = {
      {platform::FileFault::Kind::NotFound, "No such file or directory"},
      platform::TestPlatform::DeniedFault(),
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.reason);
    std::filesystem::remove("AUGURY.ERR");
    io.sleeps.clear();
    CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
    Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\nCOM1=/dev/ttyUSB7\r\nCOM2=/dev/ttyUSB7\r\n");
    io.SetOpenLineResult(false, fault);
    EXPECT_EQ(Start("VEILCARD.CFG"), 1);
    EXPECT_TRUE(io.sleeps.empty());
    EXPECT_EQ(Read("AUGURY.ERR"),
              "Error #1 occured within the DoorInit SUB.\r\n      * /dev/ttyUSB7: " + fault.reason +
                  ".\r\n");
  }
}

TEST_F(DoorInitTest, ConfigurationRefusedIsErrorOneAtOnceNamingIt) {
  Write("VEILCARD.CFG", kSysop);
  io.FailOpens("VEILCARD.CFG", 1, platform::TestPlatform::DeniedFault());
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_TRUE(io.sleeps.empty());
  EXPECT_EQ(
      Read("AUGURY.ERR"),
      "Error #1 occured within the DoorInit SUB.\r\n      * VEILCARD.CFG: Permission denied.\r\n");
}

TEST_F(DoorInitTest, NoCarrierAfterOpeningIsErrorSeven) {
  CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
  Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\n");
  io.SetCarrier(false);
  EXPECT_EQ(Start("VEILCARD.CFG"), 7);
  EXPECT_NE(Read("AUGURY.ERR").find("JOHN SMITH has dropped carrier!"), std::string::npos);
}

TEST_F(DoorInitTest, MissingDropFileIsErrorTwo) {
  Write("VEILCARD.CFG", "DOORFILE=/bbs/node1/DOOR.SYS\r\n");
  EXPECT_EQ(Start("VEILCARD.CFG"), 2);
  EXPECT_EQ(Read("AUGURY.ERR"), ErrorMessage(-2, "/bbs/node1/DOOR.SYS") + "\r\n");
}

TEST_F(DoorInitTest, DropFileWithoutANameAsksTheCaller) {
  std::string file = "COM1:\r\n2400\r\n8\r\n1\r\nN\r\n";
  for (int line = 6; line <= 18; ++line) file += "\r\n";
  Write("DOOR.SYS", file + "20\r\n");
  Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\n");
  io.QueueLineBytes("moon child\r");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_EQ(door.CallerName, "MOON CHILD");
  EXPECT_EQ(door.SessionEnd, kNoon + 1200);
}

}  // namespace
}  // namespace door

namespace door {
namespace {

using DropFileTexts = StartFixture;

// Nothing a drop file says can make the door open a path of its choosing: the
// port string only picks one of the configured port numbers.
TEST_F(DropFileTexts, NeverBecomePaths) {
  std::string file = "/dev/null:\r\n2400\r\n8\r\n1\r\nN\r\n";
  for (int line = 6; line <= 9; ++line) file += "\r\n";
  Write("DOOR.SYS", file + "../../etc/passwd\r\n" + std::string(8, '\n') + "30\r\nGR\r\n");
  Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\n");
  EXPECT_EQ(ExitCodeOf([&] { DoorInit(door, "VEILCARD.CFG"); }), 1);
  EXPECT_EQ(door.CallerName, "../../ETC/PASSWD");
  EXPECT_EQ(io.openLineCalls, 0);
}

}  // namespace
}  // namespace door
