#include "door/drop/drop_file.h"

#include "door/ansi_probe.h"
#include "door/drop_start.h"
#include "door/error_report.h"
#include "start_fixture.h"

namespace door {
namespace {

TEST(DropFormatOf, FormatByTheNamesItContains) {
  struct Case {
    const char* name;
    DropFormat format;
  } cases[] = {
      {"PCBOARD.SYS", DropFormat::PcboardSys},
      {"C:\\BBS\\DORINFO1.DEF", DropFormat::DorinfoDef},
      {"DORINFO1.DEF", DropFormat::DorinfoDef},
      {"/bbs/node3/dorinfo3.def", DropFormat::DorinfoDef},
      {"DORINFO.TXT", DropFormat::Direct},
      {"callinfo.bbs", DropFormat::CallinfoBbs},
      {"/home/bbs/temp/1/door.sys", DropFormat::DoorSys},
      {"CHAIN.TXT", DropFormat::ChainTxt},
      {"ubbs.sys", DropFormat::UbbsSys},
      {"SFDoors.Dat", DropFormat::SfdoorsDat},
      {"EXITINFO.BBS", DropFormat::Direct},
      {"", DropFormat::Direct},
  };
  for (const Case& c : cases) EXPECT_EQ(DropFormatOf(c.name), c.format) << c.name;
}

using DoorInfoTest = StartFixture;

TEST_F(DoorInfoTest, FindsTheFileInAnyCaseAndReadsItsFormat) {
  CopyFixture("mystic/door.sys", "door.sys");
  CopyFixture("rbbs/DORINFO1.DEF", "DORINFO1.DEF");
  std::filesystem::create_directory("node1");
  CopyFixture("ubbs/UBBS.SYS", "node1/ubbs.sys");
  EXPECT_EQ(DoorInfo(door, "DOOR.SYS").DropName, FitWidth("ANN LEE", 30));
  EXPECT_EQ(DoorInfo(door, "dorinfo1.def").DropMinutes, 45);
  EXPECT_EQ(DoorInfo(door, "node1/UBBS.SYS").DropPortSpec,
            FitWidth("COM2:9600,N,8,1,CS,DS,CD,PE,DT", 33));
}

TEST_F(DoorInfoTest, MissingFileIsErrorTwo) {
  EXPECT_EQ(ExitCodeOf([&] { DoorInfo(door, "node1/door.sys"); }), 2);
  EXPECT_EQ(Read("AUGURY.ERR"),
            ErrorMessage(KitError::DropFileNotFound, "node1/door.sys") + "\r\n");
  // A name of no known format is looked for too: only DIRECT needs no file.
  EXPECT_EQ(ExitCodeOf([&] { DoorInfo(door, "NONE"); }), 2);
  EXPECT_EQ(io.openLineCalls, 0);
}

TEST_F(DoorInfoTest, FileHeldOpenIsTriedTenTimesThenErrorOne) {
  CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
  io.FailOpens("DOOR.SYS", 10);
  EXPECT_EQ(ExitCodeOf([&] { DoorInfo(door, "DOOR.SYS"); }), 1);
  EXPECT_EQ(io.sleeps, std::vector<std::int64_t>(9, 1000));
  EXPECT_NE(Read("AUGURY.ERR")
                .find("DoorInfo FN.\r\n      * DOOR.SYS: File sharing timeout error "
                      "(Resource temporarily unavailable)."),
            std::string::npos);
}

// Only a busy file can clear up by waiting: a refused or unreadable one ends the
// door at once, naming the file and the reason.
TEST_F(DoorInfoTest, FileThatCannotBeReadForAnyOtherReasonIsErrorOneAtOnce) {
  CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
  io.FailOpens("DOOR.SYS", 1, platform::TestPlatform::DeniedFault());
  EXPECT_EQ(ExitCodeOf([&] { DoorInfo(door, "DOOR.SYS"); }), 1);
  EXPECT_TRUE(io.sleeps.empty());
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #1 occured within the DoorInfo FN.\r\n      * DOOR.SYS: Permission denied.\r\n");

  std::filesystem::remove("DOOR.SYS");
  std::filesystem::create_directory("DOOR.SYS");
  std::filesystem::remove("AUGURY.ERR");
  EXPECT_EQ(ExitCodeOf([&] { DoorInfo(door, "DOOR.SYS"); }), 1);
  EXPECT_TRUE(io.sleeps.empty());
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #1 occured within the DoorInfo FN.\r\n      * DOOR.SYS: Is a directory.\r\n");
}

TEST_F(DoorInfoTest, FileFreedBeforeTheTenthTryIsRead) {
  CopyFixture("wildcat/DOOR.SYS", "DOOR.SYS");
  io.FailOpens("DOOR.SYS", 9);
  EXPECT_EQ(DoorInfo(door, "DOOR.SYS").DropName, FitWidth("JOHN SMITH", 30));
  EXPECT_EQ(io.sleeps.size(), 9u);
}

TEST_F(DoorInfoTest, DirectWithoutCarrierIsLocal) {
  for (const int port : {0, 1, 5}) {
    door.ComPort = port;
    const DropRecord record = DoorInfo(door, "direct");
    EXPECT_EQ(record, MakeDropRecord("*", "Y", 30, "LOCAL"));
    EXPECT_EQ(door.ComPort, 0);
    EXPECT_EQ(io.openLineCalls, 0);
  }
}

TEST_F(DoorInfoTest, UnknownFormatsAndPcboardWithoutPortExamineThePort) {
  Write("EXITINFO.BBS", "whatever");
  std::string pcboard = Fixture("pcboard/PCBOARD.SYS");
  pcboard[125] = 'x';
  Write("PCBOARD.SYS", pcboard);
  door.ComPort = 2;
  door.comDevices[1] = "/dev/pts/9";
  io.SetPortStatus("/dev/pts/9", {true, 19200, 7, 1, 2});
  for (const char* name : {"EXITINFO.BBS", "PCBOARD.SYS"}) {
    const DropRecord record = DoorInfo(door, name);
    EXPECT_EQ(record.DropPortSpec, FitWidth("COM2:19200,E,7,1,CS,DS,CD,PE,DT", 33)) << name;
    EXPECT_EQ(record.DropName, FitWidth("*", 30));
    EXPECT_EQ(record.DropMinutes, 30);
  }
}

TEST_F(DoorInfoTest, DirectWithCarrierProbesTheMappedDevice) {
  door.ComPort = 1;
  door.comDevices[0] = "/dev/pts/4";
  io.SetPortStatus("/dev/pts/4", {true, 38400, 8, 1, 0});
  io.QueueLineBytes("\x1b[12;40R");
  const DropRecord record = DoorInfo(door, "DIRECT");
  EXPECT_EQ(record, MakeDropRecord("*", "Y", 30, "COM1:38400,N,8,1,CS,DS,CD,PE,DT"));
  EXPECT_EQ(io.lastLineSettings->device, "/dev/pts/4");
  EXPECT_EQ(io.lineOutput, "\x1b[6n");
  EXPECT_FALSE(io.LineIsOpen());
  EXPECT_EQ(door.ComPort, 1);
}

TEST_F(DoorInfoTest, DirectWithASilentCallerLeavesGraphicsUnset) {
  door.ComPort = 1;
  io.SetPortStatus("STDIO", {true, 2400, 8, 1, 0});  // a port with no COMn= key
  const DropRecord record = DoorInfo(door, "DIRECT");
  EXPECT_EQ(record.DropGraphics, ' ');
  EXPECT_EQ(record.DropPortSpec, FitWidth("COM1:2400,N,8,1,CS,DS,CD,PE,DT", 33));
}

class AnsiProbeTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    io.OpenLine({});
  }
  std::int64_t Queries() const {
    std::int64_t count = 0;
    for (auto at = io.lineOutput.find("\x1b[6n"); at != std::string::npos;
         at = io.lineOutput.find("\x1b[6n", at + 1)) {
      ++count;
    }
    return count;
  }
};

TEST_F(AnsiProbeTest, AnswerOnTheFirstTry) {
  io.QueueLineBytes("\x1b[1;1R");
  EXPECT_EQ(AnsiProbe(door), 'Y');
  EXPECT_EQ(Queries(), 1);
}

TEST_F(AnsiProbeTest, LateAnswerIsTakenOnALaterTry) {
  const std::int64_t start = io.MonotonicMillis();
  io.QueueLineBytes("\x1b[24;80r", start + 600);
  EXPECT_EQ(AnsiProbe(door), 'Y');
  EXPECT_EQ(Queries(), 3);
  EXPECT_EQ(io.MonotonicMillis() - start, 750);
}

TEST_F(AnsiProbeTest, NoAnswerMeansFiveQuarterSecondWaits) {
  const std::int64_t start = io.MonotonicMillis();
  EXPECT_EQ(AnsiProbe(door), 0);
  EXPECT_EQ(Queries(), 5);
  EXPECT_EQ(io.MonotonicMillis() - start, 1250);
  EXPECT_LE(io.waitCalls, 5);
}

TEST_F(AnsiProbeTest, EscapeWithoutRMeansNoAnsiAndTextWithoutEscapeChangesNothing) {
  io.QueueLineBytes("\x1b[?1;0c");
  EXPECT_EQ(AnsiProbe(door), 'N');
  EXPECT_EQ(Queries(), 5);
  io.lineOutput.clear();
  io.QueueLineBytes("R R R");
  EXPECT_EQ(AnsiProbe(door), 0);
}

TEST_F(AnsiProbeTest, AWaitingLocalKeyDoesNotMakeItSpin) {
  io.QueueLocalKey("x");
  EXPECT_EQ(AnsiProbe(door), 0);
  EXPECT_LE(io.waitCalls, 5 * 26);
  EXPECT_EQ(io.PendingLocalKeys(), 1u);
}

}  // namespace
}  // namespace door
