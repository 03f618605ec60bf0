#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {
namespace {

using Reader = std::function<DropRecord(std::string_view)>;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VEILCARD_SOURCE_DIR) + "/tests/door/fixtures/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

DropRecord PcboardOrEmpty(std::string_view bytes) {
  return ReadPcboardSys(bytes).value;
}

const std::vector<std::pair<std::string, Reader>> kReaders = {
    {"door.sys", ReadDoorSys},       {"dorinfo", ReadDorinfoDef},
    {"chain.txt", ReadChainTxt},     {"callinfo.bbs", ReadCallinfoBbs},
    {"sfdoors.dat", ReadSfdoorsDat}, {"pcboard.sys", PcboardOrEmpty},
    {"ubbs.sys", ReadUbbsSys},
};

Reader ReaderFor(const std::string& format) {
  for (const auto& [name, reader] : kReaders) {
    if (name == format) return reader;
  }
  ADD_FAILURE() << format;
  return ReadDoorSys;
}

struct BoardCase {
  const char* fixture;
  const char* format;
  const char* name;
  char graphics;
  int minutes;
  const char* portSpec;
};

// Drop files as the boards write them: CR LF and bare LF, upper- and lower-case
// file names, remote callers and callers at the board's own keyboard.
constexpr BoardCase kBoards[] = {
    {"wildcat/DOOR.SYS", "door.sys", "JOHN SMITH", 'Y', 45, "COM2:38400,N,8,1,CS,DS,CD,PE,DT"},
    {"mystic/door.sys", "door.sys", "ANN LEE", 'Y', 60, "COM1:38400,N,8,1,CS,DS,CD,PE,DT"},
    {"sevenbit/DOOR.SYS", "door.sys", "MARY JONES", 'N', 20, "COM3:19200,E,7,1,CS,DS,CD,PE,DT"},
    {"local/DOOR.SYS", "door.sys", "SAM SYSOP", 'Y', 90, "LOCAL"},
    {"rbbs/DORINFO1.DEF", "dorinfo", "JOHN SMITH", 'Y', 45, "COM2:9600,N,8,1,CS,DS,CD,PE,DT"},
    {"mystic/dorinfo1.def", "dorinfo", "SAM SYSOP", 'Y', 120, "LOCAL"},
    {"plain/DORINFO2.DEF", "dorinfo", "PAT BROWN", 'N', 16, "COM1:2400,E,7,1,CS,DS,CD,PE,DT"},
    {"wwiv/CHAIN.TXT", "chain.txt", "MOONCHILD", 'Y', 29, "COM3:2400,N,8,1,CS,DS,CD,PE,DT"},
    {"wwiv-local/chain.txt", "chain.txt", "SYSOP", 'N', 60, "LOCAL"},
    {"wildcat/CALLINFO.BBS", "callinfo.bbs", "JOHN SMITH", 'Y', 45,
     "COM2:9600,N,8,1,CS,DS,CD,PE,DT"},
    {"linux/callinfo.bbs", "callinfo.bbs", "ANN LEE", 'N', 30, "COM1:38400,E,7,1,CS,DS,CD,PE,DT"},
    {"linux-local/callinfo.bbs", "callinfo.bbs", "SAM SYSOP", 'Y', 60, "LOCAL"},
    {"spitfire/SFDOORS.DAT", "sfdoors.dat", "JOHN SMITH", 'Y', 45,
     "COM2:2400,N,8,1,CS,DS,CD,PE,DT"},
    {"spitfire-local/sfdoors.dat", "sfdoors.dat", "SAM SYSOP", 'N', 999, "LOCAL"},
    {"spitfire-number/SFDOORS.DAT", "sfdoors.dat", "MARY JONES", 'Y', 20,
     "COM1:14400,N,8,1,CS,DS,CD,PE,DT"},
    {"pcboard/PCBOARD.SYS", "pcboard.sys", "JOHN SMITH", 'Y', 45,
     "COM2:38400,N,8,1,CS,DS,CD,PE,DT"},
    {"pcboard-local/PCBOARD.SYS", "pcboard.sys", "SAM SYSOP", 'Y', 90, "LOCAL"},
    {"pcboard-telnet/pcboard.sys", "pcboard.sys", "ANN LEE", 'N', 30,
     "COM1:57600,E,7,1,CS,DS,CD,PE,DT"},
    {"ubbs/UBBS.SYS", "ubbs.sys", "JOHN SMITH", 'Y', 45, "COM2:9600,N,8,1,CS,DS,CD,PE,DT"},
    {"ubbs-local/ubbs.sys", "ubbs.sys", "SAM SYSOP", 'N', 75, "LOCAL"},
};

TEST(DropFormats, ReadEachBoardsFile) {
  for (const BoardCase& c : kBoards) {
    const DropRecord record = ReaderFor(c.format)(Fixture(c.fixture));
    EXPECT_EQ(record.DropName, FitWidth(c.name, 30)) << c.fixture;
    EXPECT_EQ(record.DropGraphics, c.graphics) << c.fixture;
    EXPECT_EQ(record.DropMinutes, c.minutes) << c.fixture;
    EXPECT_EQ(record.DropPortSpec, FitWidth(c.portSpec, 33)) << c.fixture;
  }
}

// Every prefix of every fixture is a drop file that ends early: it must read
// without a fault (the sanitizer build catches any read past the data), and
// what is missing reads as empty text and 0.
TEST(DropFormats, FilesThatEndEarlyNeverReadPastTheirData) {
  for (const BoardCase& c : kBoards) {
    const std::string whole = Fixture(c.fixture);
    const Reader reader = ReaderFor(c.format);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const std::string cut = whole.substr(0, length);
      const DropRecord record = reader(cut);
      EXPECT_EQ(record.DropName.size(), 30u);
      EXPECT_EQ(record.DropPortSpec.size(), 33u);
    }
  }
  for (const auto& [format, reader] : kReaders) {
    const DropRecord empty = reader("");
    EXPECT_EQ(empty.DropName, std::string(30, ' ')) << format;
    EXPECT_EQ(empty.DropMinutes, 0) << format;
  }
}

TEST(DropFormats, DoorSysLockedSpeed) {
  struct Case {
    const char* speed;
    const char* locked;
    const char* portSpec;
  } cases[] = {
      {"2400", "38400", "COM1:38400,N,8,1,CS,DS,CD,PE,DT"},
      {"2400", "Y", "COM1:19200,N,8,1,CS,DS,CD,PE,DT"},
      {"2400", "N", "COM1:2400,N,8,1,CS,DS,CD,PE,DT"},
      {"38400", "19200", "COM1:38400,N,8,1,CS,DS,CD,PE,DT"},
      {"38400", " 57600 ", "COM1:57600,N,8,1,CS,DS,CD,PE,DT"},
  };
  for (const Case& c : cases) {
    const std::string file =
        std::string("COM1:\r\n") + c.speed + "\r\n8\r\n1\r\n" + c.locked + "\r\n";
    EXPECT_EQ(ReadDoorSys(file).DropPortSpec, FitWidth(c.portSpec, 33)) << c.locked;
  }
}

TEST(DropFormats, GraphicsFlagsAsBoardsWriteThem) {
  const auto sfdoors = [](const char* flag) {
    return ReadSfdoorsDat(std::string("1\nX\n\n\n2400\n1\n10\n0\n\n") + flag + "\n").DropGraphics;
  };
  EXPECT_EQ(sfdoors("TRUE"), 'Y');
  EXPECT_EQ(sfdoors("true"), 'Y');
  EXPECT_EQ(sfdoors("FALSE"), 'N');
  EXPECT_EQ(sfdoors("1"), 'Y');
  EXPECT_EQ(sfdoors("0"), 'N');
  const auto doorSys = [](const char* mode) {
    std::string file;
    for (int line = 1; line <= 19; ++line) file += "1\r\n";
    return ReadDoorSys(file + mode + "\r\n").DropGraphics;
  };
  EXPECT_EQ(doorSys("GR"), 'Y');
  EXPECT_EQ(doorSys("NG"), 'N');
  EXPECT_EQ(doorSys("7E"), 'N');
}

TEST(DropFormats, PcboardConnectionTypesAreRemoteCallers) {
  std::string bytes = Fixture("pcboard/PCBOARD.SYS");
  for (const char* connection : {"Telne", "RLogi", "SSH  ", "14400", "L    "}) {
    bytes.replace(18, 5, connection);
    EXPECT_EQ(ReadPcboardSys(bytes).value.DropPortSpec,
              FitWidth("COM2:38400,N,8,1,CS,DS,CD,PE,DT", 33))
        << connection;
  }
  for (const char* connection : {"Local", "LOCAL", "local"}) {
    bytes.replace(18, 5, connection);
    EXPECT_EQ(ReadPcboardSys(bytes).value.DropPortSpec, FitWidth("LOCAL", 33)) << connection;
  }
}

TEST(DropFormats, PcboardWithoutPortDigitIsExaminedDirectly) {
  std::string bytes = Fixture("pcboard/PCBOARD.SYS");
  bytes[125] = ' ';
  EXPECT_FALSE(ReadPcboardSys(bytes).ok());
  EXPECT_FALSE(ReadPcboardSys(bytes.substr(0, 125)).ok());
}

TEST(DropFormats, LongTextsAreCutAtTheirWidths) {
  const DropRecord record = ReadDorinfoDef(
      "BBS\r\nA\r\nB\r\nCOM1\r\n115200 BAUD,N,8,1,RTS\r\n0\r\nBARTHOLOMEW ALEXANDER\r\n"
      "FITZWILLIAM-HENDERSON\r\n\r\n1\r\n10\r\n30\r\n");
  EXPECT_EQ(record.DropPortSpec, "COM1:115200,N,8,1,RTS,CS,DS,CD,PE");
  EXPECT_EQ(record.DropName, "BARTHOLOMEW ALEXANDER FITZWILL");
}

TEST(DropFormats, Com0AnywhereMeansLocal) {
  EXPECT_EQ(ReadDoorSys("COM0:\r\n0\r\n8\r\n").DropPortSpec, FitWidth("LOCAL", 33));
  EXPECT_EQ(ReadCallinfoBbs(std::string(28, '\n') + "0\n\n0\n").DropPortSpec,
            FitWidth("LOCAL", 33));
  EXPECT_EQ(ReadSfdoorsDat("1\nX\n\n\n0\n2\n").DropPortSpec, FitWidth("LOCAL", 33));
}

// Ports 10 and up are read whole, and only port 0 is a local logon.
TEST(DropFormats, PortTenAndUpAreNotPortOne) {
  EXPECT_EQ(ReadDoorSys("COM10:\r\n2400\r\n8\r\n").DropPortSpec,
            FitWidth("COM10:2400,N,8,1,CS,DS,CD,PE,DT", 33));
  std::string ubbs(1684, '\0');
  ubbs[1654] = 9;  // port index 9 is port 10
  EXPECT_EQ(TrimBoth(ReadUbbsSys(ubbs).DropPortSpec).substr(0, 6), "COM10:");
  EXPECT_EQ(ReadDoorSys("COM1:\r\nCOM0\r\n8\r\n").DropPortSpec,
            FitWidth("COM1:COM0,N,8,1,CS,DS,CD,PE,DT", 33));
  EXPECT_EQ(ReadDorinfoDef("BBS\r\nA\r\nB\r\nXCOM0\r\n2400 BAUD,N,8,1\r\n").DropPortSpec,
            FitWidth("XCOM0:2400,N,8,1,CS,DS,CD,PE,DT", 33));
}

// A name is shown to other callers in the player list: control bytes from the
// board's file (escape sequences, line ends, bells) never reach the record, as
// no caller could type them.
TEST(DropFormats, ControlBytesInNamesAreDropped) {
  struct Case {
    const char* fixture;
    const char* format;
    std::size_t offset;  // where the name goes; a line number for text formats
    std::string name;
    const char* expected;
  } cases[] = {
      {"pcboard/PCBOARD.SYS", "pcboard.sys", 84, std::string("JOHN\x1b[2J\r\nSMITH\0\0\0", 18),
       "JOHN[2JSMITH"},
      {"ubbs/UBBS.SYS", "ubbs.sys", 1656, "ANN\x07 LEE\x1b]0;x\x07\x7f", "ANN LEE]0;X"},
      {"wildcat/DOOR.SYS", "door.sys", 10, "MARY\x1b[31m JONES\x0c", "MARY[31M JONES"},
      {"wildcat/CALLINFO.BBS", "callinfo.bbs", 1, "\x1b\x1b\x1b", ""},
  };
  for (const Case& c : cases) {
    std::string bytes = Fixture(c.fixture);
    if (c.format == std::string("pcboard.sys") || c.format == std::string("ubbs.sys")) {
      bytes.replace(c.offset, c.name.size(), c.name);
    } else {
      std::size_t start = 0;
      for (std::size_t line = 1; line < c.offset; ++line) start = bytes.find('\n', start) + 1;
      bytes.replace(start, bytes.find('\r', start) - start, c.name);
    }
    EXPECT_EQ(ReaderFor(c.format)(bytes).DropName, FitWidth(c.expected, 30)) << c.fixture;
  }
}

TEST(DropFormats, MinutesOutsideSixteenBitsAreClamped) {
  std::string file;
  for (int line = 1; line <= 11; ++line) file += "x\r\n";
  EXPECT_EQ(ReadDorinfoDef(file + "99999\r\n").DropMinutes, 32767);
  EXPECT_EQ(ReadDorinfoDef(file + "-99999\r\n").DropMinutes, -32768);
}

}  // namespace
}  // namespace door
