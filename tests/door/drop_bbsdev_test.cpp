#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "door/door_init.h"
#include "door/drop/bbsdev.h"
#include "door/drop/drop_file.h"
#include "start_fixture.h"

namespace door {
namespace {

constexpr std::int64_t kNow = 1797163200;  // 2026-12-13 12:00:00 UTC

// The 19 lines of a sound BBSDEV.DRP; a case changes what it needs.
std::vector<std::string> Lines() {
  return {"1.0",
          "socket",
          "5",
          "Star Gazer",
          "u-1042",
          "80",
          "25",
          "Y",
          "N",
          "1.320",
          "2026-12-13T12:45:30Z",
          "UTF-8",
          "en-US",
          "Crystal BBS 2.1",
          "Crystal Cave",
          "Sam",
          "50",
          "3",
          "N"};
}

std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string file;
  for (const std::string& line : lines) file += line + end;
  return file;
}

std::string With(std::size_t number, const std::string& text) {
  std::vector<std::string> lines = Lines();
  lines[number - 1] = text;
  return Join(lines);
}

TEST(ReadBbsdevDrp, SoundFiles) {
  struct Case {
    const char* what;
    std::string file;
    LineHandoff::Kind kind;
    int descriptor;
    const char* portText;
    const char* name;
    char graphics;
    int minutes;
    Charset charset;
  } cases[] = {
      {"a socket", Join(Lines()), LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER", 'Y', 45,
       Charset::kUtf8},
      {"LF line ends", Join(Lines(), "\n"), LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER",
       'Y', 45, Charset::kUtf8},
      {"no line end at the end", Join(Lines()).substr(0, Join(Lines()).size() - 2),
       LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER", 'Y', 45, Charset::kUtf8},
      {"a later 1.x with more lines", Join(Lines()) + "more\r\nlines\r\n",
       LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER", 'Y', 45, Charset::kUtf8},
      {"version 1.12", With(1, "1.12"), LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER", 'Y',
       45, Charset::kUtf8},
      {"standard I/O", With(2, "stdio").replace(With(2, "stdio").find("\r\n5\r\n"), 5, "\r\n\r\n"),
       LineHandoff::Kind::StandardIo, -1, "STDIO", "STAR GAZER", 'Y', 45, Charset::kUtf8},
      {"a serial device the board opened", With(2, "serial"), LineHandoff::Kind::SerialHandle, 5,
       "HANDLE:5", "STAR GAZER", 'Y', 45, Charset::kUtf8},
      {"no ANSI", With(8, "N"), LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER", 'N', 45,
       Charset::kUtf8},
      {"no forced logoff", With(11, ""), LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER",
       'Y', 32767, Charset::kUtf8},
      {"the deadline has passed", With(11, "2026-12-13T11:59:59Z"), LineHandoff::Kind::Socket, 5,
       "SOCKET:5", "STAR GAZER", 'Y', 0, Charset::kUtf8},
      {"less than a minute left", With(11, "2026-12-13T12:00:59Z"), LineHandoff::Kind::Socket, 5,
       "SOCKET:5", "STAR GAZER", 'Y', 0, Charset::kUtf8},
      {"IBM437 in lower case", With(12, "ibm437"), LineHandoff::Kind::Socket, 5, "SOCKET:5",
       "STAR GAZER", 'Y', 45, Charset::kCp437},
      {"an alias of US-ASCII", With(12, "ANSI_X3.4-1968"), LineHandoff::Kind::Socket, 5, "SOCKET:5",
       "STAR GAZER", 'Y', 45, Charset::kAscii},
      {"a set the door does not know is ASCII", With(12, "ISO-8859-5"), LineHandoff::Kind::Socket,
       5, "SOCKET:5", "STAR GAZER", 'Y', 45, Charset::kAscii},
      {"an alias with an accent and control bytes", With(4, "Ren\xc3\xa9\x1b[2J \xe2\x98\x83"),
       LineHandoff::Kind::Socket, 5, "SOCKET:5", "REN\x82[2J ?", 'Y', 45, Charset::kUtf8},
      {"access sysop", With(17, "sysop"), LineHandoff::Kind::Socket, 5, "SOCKET:5", "STAR GAZER",
       'Y', 45, Charset::kUtf8},
  };
  for (const Case& c : cases) {
    const BbsdevReading reading = ReadBbsdevDrp(c.file, kNow);
    ASSERT_EQ(reading.fault, "") << c.what;
    EXPECT_EQ(reading.value.line.kind, c.kind) << c.what;
    EXPECT_EQ(reading.value.line.descriptor, c.descriptor) << c.what;
    EXPECT_EQ(reading.value.record,
              MakeDropRecord(c.name, std::string(1, c.graphics), c.minutes, c.portText))
        << c.what;
    EXPECT_EQ(reading.value.charset, c.charset) << c.what;
  }
  std::vector<std::string> local = Lines();
  local[1] = "local";
  local[2] = "";
  const BbsdevReading reading = ReadBbsdevDrp(Join(local), kNow);
  EXPECT_EQ(reading.fault, "");
  EXPECT_EQ(reading.value.record.DropPortSpec, FitWidth("LOCAL", DropRecord::kPortSpecWidth));
  EXPECT_EQ(reading.value.line.kind, LineHandoff::Kind::PortString);
}

TEST(ReadBbsdevDrp, EachRefusalNamesTheLineAndWhy) {
  struct Case {
    std::string file;
    const char* fault;
  } cases[] = {
      {"", "line 1: missing: the file is empty"},
      {"\xef\xbb\xbf" + Join(Lines()), "line 1: the file starts with a byte-order mark"},
      {With(4, "Star\xff"), "line 4: not valid UTF-8"},
      {With(4, "Star\xc3"), "line 4: not valid UTF-8"},
      {With(4, "\xc0\xaf"), "line 4: not valid UTF-8"},
      {With(4, "\xed\xa0\x80"), "line 4: not valid UTF-8"},
      {With(4, "Star\rGazer"), "line 4: a CR that does not end the line"},
      {Join(Lines(), "\r"), "line 1: a CR that does not end the line"},
      {Join(Lines()) + "later\rline\r\n", "line 20: a CR that does not end the line"},
      {With(1, "2.0"), "line 1: version 2.0 is not a 1.x version"},
      {With(1, "0.9"), "line 1: version 0.9 is not a 1.x version"},
      {With(1, "1"), "line 1: version \"1\" is not a version number"},
      {With(1, "v1.0"), "line 1: version \"v1.0\" is not a version number"},
      {"1.0\r\nsocket\r\n5\r\n", "line 4: missing: the file has 3 lines of the 19 it needs"},
      {With(2, "fossil"), "line 2: communications type fossil cannot be served on this machine"},
      {With(2, "winserial"),
       "line 2: communications type winserial cannot be served on this machine"},
      {With(2, "uart"), "line 2: communications type uart cannot be served on this machine"},
      {With(2, "telnet"), "line 2: communications type \"telnet\" is not known"},
      {With(3, "five"), "line 3: socket \"five\" is not a descriptor number"},
      {With(3, ""), "line 3: socket \"\" is not a descriptor number"},
      {With(3, "-1"), "line 3: socket \"-1\" is not a descriptor number"},
      {With(3, "2147483648"), "line 3: socket \"2147483648\" is not a descriptor number"},
      {With(2, "serial"), ""},  // the descriptor on line 3: sound
      {With(2, "serial").replace(With(2, "serial").find("\r\n5\r\n"), 5, "\r\nCOM1\r\n"),
       "line 3: serial parameters \"COM1\" name no descriptor the door can use"},
      {With(2, "stdio"), "line 3: parameters \"5\" given for stdio"},
      {With(4, ""), "line 4: the user's alias is empty"},
      {With(5, ""), "line 5: the user key is empty"},
      {With(6, "0"), "line 6: screen size \"0\" is not 1-65535"},
      {With(7, "65536"), "line 7: screen size \"65536\" is not 1-65535"},
      {With(8, "yes"), "line 8: \"yes\" is not Y or N"},
      {With(9, ""), "line 9: \"\" is not Y or N"},
      {With(11, "2026-12-13 12:45:30"),
       "line 11: logoff time \"2026-12-13 12:45:30\" is not YYYY-MM-DDTHH:MM:SSZ"},
      {With(11, "2026-02-29T12:00:00Z"),
       "line 11: logoff time \"2026-02-29T12:00:00Z\" is not YYYY-MM-DDTHH:MM:SSZ"},
      {With(12, ""), "line 12: the character set is empty"},
      {With(13, ""), "line 13: the language is empty"},
      {With(14, ""), "line 14: the board software is empty"},
      {With(15, ""), "line 15: the board's name is empty"},
      {With(16, ""), "line 16: the sysop's alias is empty"},
      {With(17, "admin"), "line 17: access level \"admin\" is not a number, sysop or cosysop"},
      {With(18, "n1"), "line 18: node \"n1\" is not a number"},
      {With(19, "y"), "line 19: \"y\" is not Y or N"},
  };
  for (const Case& c : cases) {
    const BbsdevReading reading = ReadBbsdevDrp(c.file, kNow);
    EXPECT_EQ(reading.fault, c.fault) << c.file;
    if (!reading.ok()) {
      EXPECT_EQ(reading.value, BbsdevCall{}) << c.file;
    }
  }
}

TEST(ReadBbsdevDrp, UtcTimes) {
  EXPECT_EQ(UtcSecondsOf("1970-01-01T00:00:00Z"), 0);
  EXPECT_EQ(UtcSecondsOf("2026-12-13T12:00:00Z"), kNow);
  EXPECT_EQ(UtcSecondsOf("2024-02-29T23:59:59Z"), 1709251199);
  EXPECT_EQ(UtcSecondsOf("2000-02-29T00:00:00Z"), 951782400);
  for (const char* bad : {"2100-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z",
                          "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:00",
                          "2026-01-01t00:00:00Z", "+026-01-01T00:00:00Z", ""}) {
    EXPECT_EQ(UtcSecondsOf(bad), std::nullopt) << bad;
  }
}

TEST(ReadBbsdevDrp, PickedByItsNameInAnyCase) {
  EXPECT_EQ(DropFormatOf("/bbs/node1/bbsdev.drp"), DropFormat::BbsdevDrp);
  EXPECT_EQ(DropFormatOf("BBSDEV.DRP"), DropFormat::BbsdevDrp);
  EXPECT_EQ(ReadDropFile(DropFormat::BbsdevDrp, Join(Lines()), kNow).value,
            MakeDropRecord("Star Gazer", "Y", 45, "SOCKET:5"));
  EXPECT_FALSE(ReadDropFile(DropFormat::BbsdevDrp, With(1, "3.0"), kNow).ok());
}

class BbsdevStart : public StartFixture {
 protected:
  BbsdevStart() { io.SetUnixSeconds(kNow); }
  int Start(DoorState& state) {
    return ExitCodeOf([&] { DoorInit(state, "VEILCARD.CFG"); });
  }
};

// The board names the file in the environment; it wins over DOORFILE=.
TEST_F(BbsdevStart, TheFileTheEnvironmentNamesWinsOverDoorfile) {
  Write("VEILCARD.CFG", "DOORFILE=DOOR32.SYS\r\nMAXTIME=30\r\n");
  Write("node1.drp", Join(Lines()));
  door.bbsdevDropFile = "node1.drp";
  EXPECT_EQ(Start(door), -1);
  EXPECT_EQ(door.CallerName, "STAR GAZER");
  EXPECT_TRUE(door.AnsiMode);
  EXPECT_EQ(door.TimeLeft, 1800);  // MAXTIME= caps the 45 minutes
  EXPECT_EQ(door.PortSpec, "SOCKET:5");
  EXPECT_EQ(door.lineHandoff.origin, "node1.drp line 3 socket 5");
  EXPECT_EQ(io.lastLineSettings->descriptor, 5);
  EXPECT_TRUE(io.lastLineSettings->descriptorIsSocket);
  // The terminal's character set is the file's: no probe.
  EXPECT_TRUE(door.callerLine.utf8);
  EXPECT_EQ(io.lineOutput.find("\x1b[6n"), std::string::npos);
}

TEST_F(BbsdevStart, DoorfileNamingBbsdevDrpAndTheCommandLinesLine) {
  Write("VEILCARD.CFG", "DOORFILE=bbsdev.drp\r\n");
  std::vector<std::string> lines = Lines();
  lines[1] = "stdio";
  lines[2] = "";
  lines[11] = "US-ASCII";
  Write("bbsdev.drp", Join(lines));
  EXPECT_EQ(Start(door), -1);
  EXPECT_EQ(io.lastLineSettings->device, "STDIO");
  EXPECT_TRUE(door.callerLine.ascii);

  // A line on the command line wins over the file's.
  platform::TestPlatform machine;
  machine.SetUnixSeconds(kNow);
  DoorState state(machine);
  state.lineHandoff = {LineHandoff::Kind::Socket, 9, {}, "--socket 9", true};
  EXPECT_EQ(Start(state), -1);
  EXPECT_EQ(machine.lastLineSettings->descriptor, 9);
  EXPECT_EQ(state.CallerName, "STAR GAZER");
}

// CONSOLE=NO gives up the local console at start-up, in any letter case.
TEST_F(BbsdevStart, ConsoleNoLeavesTheConsole) {
  Write("BBSDEV.DRP", Join(Lines()));
  struct Case {
    const char* value;
    bool shown;
  } cases[] = {{"NO", false}, {" no ", false}, {"AUTO", true}, {"", true}};
  for (const Case& c : cases) {
    Write("VEILCARD.CFG", "DOORFILE=BBSDEV.DRP\r\nCONSOLE=" + std::string(c.value) + "\r\n");
    platform::TestPlatform machine;
    machine.SetUnixSeconds(kNow);
    DoorState state(machine);
    EXPECT_EQ(Start(state), -1);
    EXPECT_EQ(machine.LocalConsoleShown(), c.shown) << c.value;
  }
  // A local start is the operator at the terminal: the console stays.
  Write("VEILCARD.CFG", "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nCONSOLE=NO\r\n");
  platform::TestPlatform machine;
  DoorState state(machine);
  machine.QueueLocalKeys("\r");
  EXPECT_EQ(ExitCodeOf([&] { DoorInit(state, "LOCAL"); }), -1);
  EXPECT_TRUE(machine.LocalConsoleShown());
}

TEST_F(BbsdevStart, ALocalSessionKeepsTheFilesTime) {
  Write("VEILCARD.CFG", "DOORFILE=BBSDEV.DRP\r\n");
  std::vector<std::string> lines = Lines();
  lines[1] = "local";
  lines[2] = "";
  Write("BBSDEV.DRP", Join(lines));
  EXPECT_EQ(Start(door), -1);
  EXPECT_TRUE(door.LocalMode);
  EXPECT_EQ(door.CallerName, "STAR GAZER");
  EXPECT_EQ(door.TimeLeft, 45 * 60);
  EXPECT_EQ(io.openLineCalls, 0);
}

// A refused file ends the door with code 2 before the line is opened, naming
// the file, the line and the reason.
TEST_F(BbsdevStart, ARefusedFileIsErrorTwoNamingTheFileAndTheLine) {
  Write("VEILCARD.CFG", "DOORFILE=BBSDEV.DRP\r\n");
  Write("BBSDEV.DRP", With(2, "fossil"));
  door.ErrLogName = "AUGURY.ERR";
  EXPECT_EQ(Start(door), 2);
  EXPECT_EQ(Read("AUGURY.ERR"),
            "Error #2 occured within the DoorInfo FN.\r\n      * BBSDEV.DRP line 2: "
            "communications type fossil cannot be served on this machine.\r\n");
  EXPECT_EQ(io.openLineCalls, 0);
  EXPECT_FALSE(std::filesystem::exists("AUGURY.STS"));

  platform::TestPlatform machine;
  DoorState state(machine);
  state.bbsdevDropFile = "/nowhere/BBSDEV.DRP";
  EXPECT_EQ(Start(state), 2);
}

}  // namespace
}  // namespace door
