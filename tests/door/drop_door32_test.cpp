#include <gtest/gtest.h>

#include "door/drop/door32.h"
#include "door/drop/drop_file.h"

namespace door {
namespace {

// A DOOR32.SYS as a board writes it, with the first two lines and the names
// given; lines end in CR LF.
std::string Door32(const std::string& commType, const std::string& handle,
                   const std::string& realName = "Ann Lee", const std::string& alias = "Seer",
                   const std::string& emulation = "1") {
  return commType + "\r\n" + handle + "\r\n38400\r\nCrystal Cave BBS\r\n17\r\n" + realName +
         "\r\n" + alias + "\r\n20\r\n45\r\n" + emulation + "\r\n3\r\n";
}

TEST(ReadDoor32Sys, TheThreeCommTypes) {
  struct Case {
    std::string file;
    LineHandoff::Kind kind;
    int descriptor;
    const char* portText;
  } cases[] = {
      {Door32("2", "7"), LineHandoff::Kind::Socket, 7, "SOCKET:7"},
      {Door32("1", "4"), LineHandoff::Kind::SerialHandle, 4, "HANDLE:4"},
      {Door32("0", "0"), LineHandoff::Kind::StandardIo, -1, "STDIO"},
      {Door32("0", "-1"), LineHandoff::Kind::StandardIo, -1, "STDIO"},
      // Several Linux boards write comm type 2 with handle -1 for standard I/O.
      {Door32("2", "-1"), LineHandoff::Kind::StandardIo, -1, "STDIO"},
      {Door32("2", "-3"), LineHandoff::Kind::StandardIo, -1, "STDIO"},
      {Door32(" 2 ", " 12 "), LineHandoff::Kind::Socket, 12, "SOCKET:12"},
  };
  for (const Case& c : cases) {
    const Door32Reading reading = ReadDoor32Sys(c.file);
    EXPECT_EQ(reading.fault, "") << c.file;
    EXPECT_EQ(reading.value.line.kind, c.kind) << c.file;
    EXPECT_EQ(reading.value.line.descriptor, c.descriptor) << c.file;
    EXPECT_FALSE(reading.value.line.fromCommandLine);
    EXPECT_EQ(reading.value.record, MakeDropRecord("Ann Lee", "Y", 45, c.portText)) << c.file;
  }
  EXPECT_EQ(ReadDoor32Sys(Door32("2", "7")).value.line.origin, "handle 7");
}

TEST(ReadDoor32Sys, NameEmulationAndLineEnds) {
  struct Case {
    std::string file;
    const char* name;
    char graphics;
  } cases[] = {
      {Door32("2", "5", "", "Seer"), "SEER", 'Y'},
      {Door32("2", "5", "  ", ""), "*", 'Y'},
      {Door32("2", "5", "Ann\x1b[2J Lee", ""), "ANN[2J LEE", 'Y'},
      {Door32("2", "5", "Ann Lee", "", "0"), "ANN LEE", 'N'},
      {Door32("2", "5", "Ann Lee", "", "4"), "ANN LEE", 'Y'},
      {Door32("2", "5", "Ann Lee", "", "x"), "ANN LEE", 'N'},
      {"2\n5\n38400\nBBS\n1\nann lee\n\n10\n45\n2\n1", "ANN LEE", 'Y'},
  };
  for (const Case& c : cases) {
    const Door32Reading reading = ReadDoor32Sys(c.file);
    EXPECT_EQ(reading.fault, "") << c.file;
    EXPECT_EQ(reading.value.record.DropName, FitWidth(c.name, DropRecord::kNameWidth)) << c.file;
    EXPECT_EQ(reading.value.record.DropGraphics, c.graphics) << c.file;
  }
}

TEST(ReadDoor32Sys, UnsoundFilesNameTheirFault) {
  struct Case {
    std::string file;
    const char* fault;
  } cases[] = {
      {"", "has 0 lines of the 11 it needs"},
      {"2\r\n5\r\n38400\r\n", "has 3 lines of the 11 it needs"},
      {Door32("telnet", "5"), "comm type \"telnet\" is not 0, 1 or 2"},
      {Door32("3", "5"), "comm type \"3\" is not 0, 1 or 2"},
      {Door32("-1", "5"), "comm type \"-1\" is not 0, 1 or 2"},
      {Door32("", "5"), "comm type \"\" is not 0, 1 or 2"},
      {Door32("2", "5x"), "handle \"5x\" is not a number"},
      {Door32("2", ""), "handle \"\" is not a number"},
      {Door32("0", "abc"), "handle \"abc\" is not a number"},
      {Door32("2", "99999999999"), "handle \"99999999999\" is not a number"},
      {Door32("1", "-1"), "handle -1 is negative"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDoor32Sys(c.file).fault, c.fault) << c.file;
}

TEST(ReadDoor32Sys, PickedByItsNameInAnyCase) {
  EXPECT_EQ(DropFormatOf("/bbs/node1/door32.sys"), DropFormat::Door32Sys);
  EXPECT_EQ(DropFormatOf("DOOR32.SYS"), DropFormat::Door32Sys);
  EXPECT_EQ(DropFormatOf("DOOR.SYS"), DropFormat::DoorSys);
  EXPECT_EQ(ReadDropFile(DropFormat::Door32Sys, Door32("2", "7")).value,
            MakeDropRecord("Ann Lee", "Y", 45, "SOCKET:7"));
  EXPECT_FALSE(ReadDropFile(DropFormat::Door32Sys, Door32("2", "x")).ok());
}

// Random bytes and cut-off files never crash the reader, and a file it calls
// sound always names a line of a known kind.
TEST(ReadDoor32Sys, AnyBytesGiveARecordOrAFault) {
  const std::string sound = Door32("2", "7");
  std::uint32_t state = 12345;
  for (int run = 0; run < 2000; ++run) {
    std::string bytes = sound.substr(0, static_cast<std::size_t>(run) % (sound.size() + 1));
    for (int flips = 0; flips < run % 5; ++flips) {
      state = state * 1664525u + 1013904223u;
      if (bytes.empty()) break;
      bytes[(state >> 8) % bytes.size()] = static_cast<char>(state >> 24);
    }
    const Door32Reading reading = ReadDoor32Sys(bytes);
    if (!reading.fault.empty()) continue;
    EXPECT_NE(reading.value.line.kind, LineHandoff::Kind::PortString);
    if (reading.value.line.kind != LineHandoff::Kind::StandardIo) {
      EXPECT_GE(reading.value.line.descriptor, 0);
    }
  }
}

}  // namespace
}  // namespace door
