#include "door/door_init.h"

#include "door/error_report.h"
#include "door/line_input.h"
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
    EXPECT_NE(machine.localOutput.find(ErrorMessage(KitError::ConfigNotFound, c.named)),
              std::string::npos)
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
  // CHARSET=AUTO asks the ANSI caller's terminal (which does not answer here:
  // code page 437), then the screen is cleared by the form feed and the sequence.
  EXPECT_EQ(io.lineOutput, "\r\xc3\xa9\x1b[6n\r  \r\f\x1b[2J\x1b[H");
  EXPECT_EQ(Row(24).substr(0, 20), " JOHN SMITH (REMOTE)");
  EXPECT_EQ(Row(24).substr(75), "TL:44");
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
    EXPECT_EQ(ExitCodeOf([&] { LineInput(state, InputOptions::Answer()); }), -1) << c.config;
  }
}

TEST_F(DoorInitTest, ComPortRewritesThePortDigit) {
  struct Case {
    const char* comPort;
    const char* portSpec;
    int port;
    const char* device;
  } cases[] = {
      {"COMPORT=2\r\n", "COM2:2400,N,8,1,CS,DS,CD,PE,DT", 2, "STDIO"},
      {"COMPORT=12\r\n", "COM12:2400,N,8,1,CS,DS,CD,PE,DT", 12, "/dev/pts/12"},
      {"COMPORT=99\r\n", "COM99:2400,N,8,1,CS,DS,CD,PE,DT", 99, "STDIO"},
      {"COMPORT=100\r\n", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"COMPORT=1\r\n", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"COMPORT=0\r\n", "COM1:2400,N,8,1,CS,DS,CD,PE,DT", 1, "/dev/pts/1"},
      {"COMPORT=3.6\r\n", "COM4:2400,N,8,1,CS,DS,CD,PE,DT", 4, "STDIO"},
  };
  Write("DOOR.SYS", "COM1:\r\n2400\r\n8\r\n1\r\nN\r\n" + std::string(4, '\n') + "JOHN SMITH\r\n");
  for (const Case& c : cases) {
    Write(
        "VEILCARD.CFG",
        std::string("DOORFILE=DOOR.SYS\r\nCOM1=/dev/pts/1\r\nCOM4=STDIO\r\nCOM12=/dev/pts/12\r\n") +
            c.comPort);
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

// A DIRECT caller on a TCP socket the door was handed: telnet starts before the
// name is asked, and a terminal that shows a two-byte character in one column
// gets UTF-8.
TEST_F(DoorInitTest, DirectCallerOnATelnetSocketWithCharsetAuto) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\nCOMPORT=1\r\nCOM1=STDIO\r\nCHARSET=AUTO\r\n");
  io.SetPortStatus("STDIO", {true, 0, 8, 1, 0});
  io.SetLineIsHandedTcpSocket(true);
  io.QueueLineBytes("\x1b[5;1R");
  io.QueueLineBytes("\x1b[5;2R", io.MonotonicMillis() + 500);
  io.QueueLineBytes(std::string("ja\xff\xfd\x18ne doe\r\0", 13), io.MonotonicMillis() + 5000);
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_EQ(door.CallerName, "JANE DOE");
  EXPECT_TRUE(door.callerLine.telnet);
  EXPECT_TRUE(door.callerLine.utf8);
  const size_t offers = io.lineOutput.find("\xff\xfb\x01\xff\xfb\x03");
  ASSERT_NE(offers, std::string::npos);
  EXPECT_LT(offers, io.lineOutput.find("Please enter your first and last name: "));
  EXPECT_NE(io.lineOutput.find("\xff\xfc\x18"), std::string::npos);  // WONT TTYPE
  EXPECT_EQ(io.lineOutput.find('\f'), std::string::npos);  // cleared as a UTF-8 terminal is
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
  EXPECT_EQ(Read("AUGURY.ERR"),
            ErrorMessage(KitError::DropFileNotFound, "/bbs/node1/DOOR.SYS") + "\r\n");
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

namespace door {
namespace {

class HandoffStart : public StartFixture {
 protected:
  int Start(std::string_view commandLine) {
    return ExitCodeOf([&] { DoorInit(door, commandLine); });
  }
  static LineHandoff CommandLineSocket(int fd) {
    return {LineHandoff::Kind::Socket, fd, {}, "--socket " + std::to_string(fd), true};
  }
};

TEST_F(HandoffStart, Door32SocketIsOpenedAsItsDescriptor) {
  CopyFixture("mystic/door32.sys", "door32.sys");
  Write("VEILCARD.CFG", "DOORFILE=door32.sys\r\nCOMPORT=2\r\nMAXTIME=30\r\n");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_FALSE(door.LocalMode);
  EXPECT_EQ(door.CallerName, "ANN LEE");
  EXPECT_TRUE(door.AnsiMode);
  EXPECT_EQ(door.TimeLeft, 1800);
  EXPECT_EQ(door.PortSpec, "SOCKET:5");  // COMPORT= does not override a descriptor
  EXPECT_EQ(door.lineHandoff.origin, "door32.sys handle 5");
  platform::LineSettings expected;
  expected.descriptor = 5;
  expected.descriptorIsSocket = true;
  EXPECT_EQ(io.lastLineSettings, expected);
  EXPECT_EQ(io.screen.RowText(24).substr(0, 17), " ANN LEE (REMOTE)");
}

TEST_F(HandoffStart, Door32SerialAndStandardIo) {
  Write("VEILCARD.CFG", "DOORFILE=DOOR32.SYS\r\n");
  Write("DOOR32.SYS", "1\r\n4\r\n38400\r\nBBS\r\n1\r\nAnn\r\n\r\n1\r\n10\r\n0\r\n1\r\n");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_EQ(io.lastLineSettings->descriptor, 4);
  EXPECT_FALSE(io.lastLineSettings->descriptorIsSocket);
  EXPECT_FALSE(door.AnsiMode);

  Write("DOOR32.SYS", "0\r\n0\r\n38400\r\nBBS\r\n1\r\nAnn\r\n\r\n1\r\n10\r\n1\r\n1\r\n");
  platform::TestPlatform machine;
  DoorState state(machine);
  DoorInit(state, "VEILCARD.CFG");
  EXPECT_FALSE(state.LocalMode);
  EXPECT_EQ(machine.lastLineSettings->device, "STDIO");
  EXPECT_EQ(machine.lastLineSettings->descriptor, -1);
}

TEST_F(HandoffStart, UnsoundDoor32EndsWithCodeTwoNamingTheFile) {
  struct Case {
    const char* file;
    const char* openError;  // empty: the file itself is unsound
    const char* detail;
  } cases[] = {
      {"2\r\n5\r\n", "", "DOOR32.SYS has 2 lines of the 11 it needs."},
      {"2\r\nfive\r\n1\r\n1\r\n1\r\nA\r\n\r\n1\r\n1\r\n1\r\n1\r\n", "",
       "DOOR32.SYS handle \"five\" is not a number."},
      {"2\r\n9\r\n1\r\n1\r\n1\r\nA\r\n\r\n1\r\n1\r\n1\r\n1\r\n", "is not an open descriptor",
       "DOOR32.SYS handle 9 is not an open descriptor."},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("AUGURY.ERR");
    Write("VEILCARD.CFG", "DOORFILE=DOOR32.SYS\r\n");
    Write("DOOR32.SYS", c.file);
    platform::TestPlatform machine;
    machine.SetOpenLineResult(false, {platform::FileFault::Kind::Other, c.openError});
    DoorState state(machine);
    state.ErrLogName = "AUGURY.ERR";
    EXPECT_EQ(ExitCodeOf([&] { DoorInit(state, "VEILCARD.CFG"); }), 2) << c.file;
    EXPECT_EQ(
        Read("AUGURY.ERR"),
        std::string("Error #2 occured within the DoorInfo FN.\r\n      * ") + c.detail + "\r\n");
    EXPECT_EQ(machine.openLineCalls, std::string(c.openError).empty() ? 0 : 1);
  }
}

TEST_F(HandoffStart, CommandLineSocketWinsOverTheDropFilesPort) {
  CopyFixture("local/DOOR.SYS", "DOOR.SYS");  // a local logon by its port
  Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\nCOMPORT=2\r\n");
  door.lineHandoff = CommandLineSocket(6);
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_FALSE(door.LocalMode);
  EXPECT_EQ(io.lastLineSettings->descriptor, 6);
  EXPECT_EQ(door.CallerName, "SAM SYSOP");
}

TEST_F(HandoffStart, CommandLineSocketBeatsDoor32sHandle) {
  CopyFixture("mystic/door32.sys", "DOOR32.SYS");
  Write("VEILCARD.CFG", "DOORFILE=DOOR32.SYS\r\n");
  door.lineHandoff = CommandLineSocket(8);
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_EQ(io.lastLineSettings->descriptor, 8);
  EXPECT_EQ(door.CallerName, "ANN LEE");
}

// With no drop file the caller on the handed-over line is probed and asked
// for the name over the line, which stays open throughout.
TEST_F(HandoffStart, CommandLineSocketWithoutDropFileAsksTheCaller) {
  Write("VEILCARD.CFG", "SYSOPF=Sam\r\n");
  door.lineHandoff = CommandLineSocket(3);
  io.QueueLineBytes("\x1b[1;1R");
  io.QueueLineBytes("jane doe\r", io.MonotonicMillis() + 2000);
  EXPECT_EQ(Start(""), -1);
  EXPECT_FALSE(door.LocalMode);
  EXPECT_EQ(door.CallerName, "JANE DOE");
  EXPECT_TRUE(door.AnsiMode);
  EXPECT_EQ(door.SessionEnd, kNoon + 1800);
  EXPECT_NE(io.lineOutput.find("Please enter your first and last name: "), std::string::npos);
  EXPECT_EQ(io.openLineCalls, 1);
  EXPECT_EQ(io.closeLineCalls, 0);
  EXPECT_TRUE(io.LineIsOpen());
}

TEST_F(HandoffStart, ConnectIsRetriedThenErrorOneNamesTheAddress) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\n");
  door.lineHandoff = {LineHandoff::Kind::Connect, -1, "127.0.0.1:4000", "--connect 127.0.0.1:4000",
                      true};
  io.SetOpenLineResult(false, {platform::FileFault::Kind::Other, "Connection refused"});
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_EQ(io.openLineCalls, 10);
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>(9, 500));
  EXPECT_EQ(io.lastLineSettings->connectAddress, "127.0.0.1:4000");
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #1 occured within the DoorInit SUB.\r\n"
            "      * Could not connect to 127.0.0.1:4000: Connection refused.\r\n");
}

// A board's port that never answers gets five seconds in all, however long
// each attempt waits; the attempts are told when the allowance ends.
TEST_F(HandoffStart, ConnectKeepsToFiveSecondsInAll) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\n");
  door.lineHandoff = {LineHandoff::Kind::Connect, -1, "127.0.0.1:4000", "--connect 127.0.0.1:4000",
                      true};
  io.SetOpenLineResult(false, {platform::FileFault::Kind::Other, "Connection timed out"});
  io.openLineMillis = 2000;
  const std::int64_t start = io.MonotonicMillis();
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_LE(io.MonotonicMillis() - start, 5000);
  EXPECT_EQ(io.openLineCalls, 2);
  EXPECT_EQ(io.lastLineSettings->connectDeadline, start + 5000);
}

// A board that ends the door (SIGTERM, SIGHUP) while it connects gets no more
// attempts: the door ends after the one under way.
TEST_F(HandoffStart, AHangUpSignalStopsTheConnectAttempts) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\n");
  door.lineHandoff = {LineHandoff::Kind::Connect, -1, "127.0.0.1:4000", "--connect 127.0.0.1:4000",
                      true};
  io.SetOpenLineResult(false, {platform::FileFault::Kind::Other, "the door was told to hang up"});
  io.SignalHangUpAt();
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_EQ(io.openLineCalls, 1);
  EXPECT_TRUE(io.sleeps.empty());
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #1 occured within the DoorInit SUB.\r\n"
            "      * Could not connect to 127.0.0.1:4000: the door was told to "
            "hang up.\r\n");
}

// An address that can never be reached is not tried at all.
TEST_F(HandoffStart, AnImpossibleConnectAddressIsErrorOneAtOnce) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\n");
  door.lineHandoff = {LineHandoff::Kind::Connect, -1, "127.0.0.1:216608",
                      "--connect 127.0.0.1:216608", true};
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_EQ(io.openLineCalls, 0);
  EXPECT_TRUE(io.sleeps.empty());
  EXPECT_EQ(
      Read("AUGURY.ERR"),
      "Error #1 occured within the DoorInit SUB.\r\n"
      "      * Could not connect to 127.0.0.1:216608: the address has a port past 65535.\r\n");
}

TEST_F(HandoffStart, CommandLineSocketThatIsNoSocketIsErrorOne) {
  Write("VEILCARD.CFG", "DOORFILE=DIRECT\r\n");
  door.lineHandoff = CommandLineSocket(1);
  io.SetOpenLineResult(false, {platform::FileFault::Kind::Other, "is not a socket"});
  EXPECT_EQ(Start("VEILCARD.CFG"), 1);
  EXPECT_EQ(io.openLineCalls, 1);
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #1 occured within the DoorInit SUB.\r\n      * --socket 1 is not a socket.\r\n");
}

// A board with ten nodes writes COM10: for node 10; the door opens port 10's
// device, never the one mapped to port 1.
TEST_F(HandoffStart, DoorSysOnPortTenOpensPortTen) {
  Write("DOOR.SYS", "COM10:\r\n2400\r\n8\r\n1\r\nN\r\n" + std::string(4, '\n') + "JOHN SMITH\r\n");
  Write("VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\nCOM1=/dev/pts/1\r\nCOM10=/dev/pts/10\r\n");
  EXPECT_EQ(Start("VEILCARD.CFG"), -1);
  EXPECT_EQ(door.ComPort, 10);
  EXPECT_EQ(io.lastLineSettings->device, "/dev/pts/10");
}

}  // namespace
}  // namespace door
