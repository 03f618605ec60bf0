#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_run_fixture.h"
#include "caller_walk.h"
#include "door_files.h"
#include "loopback_listener.h"
#include "pty_harness.h"

// The ways today's boards hand a caller to the door, each through the real
// program: DOOR32.SYS with a socket descriptor or standard I/O, --socket N,
// --connect HOST:PORT, and a DOOR.SYS for a node on port 10 and up. The caller
// here is a plain client that sends no telnet commands.
namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(VEILCARD_BUILD_DIR) + "/startup_demo";

class Handoff : public BoardRunTest {
 protected:
  Handoff() : BoardRunTest("veilcard-handoff") {}

  void WriteConfig(const std::string& doorFile, const std::string& more = "") {
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=" + doorFile + "\r\nKBTIME=5\r\n" + more);
  }

  // The caller hangs up after the reading: exit 7, one carrier line in the
  // error log, the question in the log of questions.
  void ExpectHangUpEndsAfterTheReading(PtySession& door) {
    door.HangUpLine();
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 7);
    const std::string log = ReadBytes(dir_ / "AUGURY.ERR");
    EXPECT_TRUE(log.ends_with(" ANN LEE has dropped carrier!\r\n")) << log;
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << log;  // one line
    EXPECT_NE(ReadBytes(dir_ / "AUGURY.Q&A").find(kQuestion), std::string::npos);
  }

  // The start-up program greets ANN LEE in colour on the caller's side and
  // ends with code 0 when she presses Return.
  void ExpectDemoGreetsAndEnds(Caller caller) {
    ASSERT_TRUE(caller.Wait("Welcome, ANN LEE (ANSI)"));
    ASSERT_TRUE(caller.Wait("Press Enter to end: "));
    caller.Send("\r");
    const auto end = caller.door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 0);
  }
};

// A DOOR32 board accepts the caller's connection, writes comm type 2 with the
// socket's number and starts the door with that socket inherited.
TEST_F(Handoff, Door32BoardPassesTheSocketDescriptor) {
  WriteBytes(dir_ / "door32.sys", Door32Sys(2, kDoorSocket));
  WriteConfig("door32.sys");
  ASSERT_NO_FATAL_FAILURE(StartOnSocket(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({*door_}));
  ASSERT_TRUE(door_->WaitScreen(" ANN LEE (REMOTE)"));
  ASSERT_NO_FATAL_FAILURE(ExpectHangUpEndsAfterTheReading(*door_));
}

// A board that passes the socket number on the command line; its DOOR.SYS
// still says COM1, which is no line here.
TEST_F(Handoff, SocketOptionOverridesTheDropFilesPort) {
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  WriteConfig("DOOR.SYS", "COM1=/dev/null\r\n");
  ASSERT_NO_FATAL_FAILURE(
      StartOnSocket(VEILCARD_BINARY, {"VEILCARD.CFG", "--socket", std::to_string(kDoorSocket)}));
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({*door_}));
  ASSERT_NO_FATAL_FAILURE(ExpectHangUpEndsAfterTheReading(*door_));
}

// A board with a connect-back port: the door connects to it and the board
// relays the caller, so the test's accepted connection is the caller's side.
TEST_F(Handoff, ConnectOptionReachesTheBoardsPort) {
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  WriteConfig("DOOR.SYS");
  ASSERT_NO_FATAL_FAILURE(StartConnectingBack(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(PlayOneReading({*door_}));
  ASSERT_NO_FATAL_FAILURE(ExpectHangUpEndsAfterTheReading(*door_));
}

// Nobody listens: the door tries for a few seconds, then error 1 names the
// address and the reason; the statistics file is not touched.
TEST_F(Handoff, ConnectToAPortNobodyListensOnIsErrorOne) {
  const std::string address = board_.Address();
  board_.Close();
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  WriteConfig("DOOR.SYS");
  PtySession door(Options());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG", "--connect", address}));
  const auto end = door.WaitExit(Millis(20'000));
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 1);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, Millis(4000));
  EXPECT_EQ(ReadBytes(dir_ / "AUGURY.ERR"),
            "Error #1 occured within the DoorInit SUB.\r\n      * Could not connect to " + address +
                ": Connection refused.\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "AUGURY.STS"));
}

// The idle limit ends a silent caller on a socket as on any line.
TEST_F(Handoff, IdleLimitOnASocket) {
  WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(2, kDoorSocket));
  WriteBytes(dir_ / "VEILCARD.CFG", "DOORFILE=DOOR32.SYS\r\nKBTIME=0.05\r\n");  // 3 seconds
  ASSERT_NO_FATAL_FAILURE(StartOnSocket(kDemo, {"VEILCARD.CFG"}));
  ASSERT_TRUE(door_->WaitLine("Press Enter to end: "));
  const auto end = door_->WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 3);
  EXPECT_NE(ReadBytes(dir_ / "AUGURY.ERR").find("ANN LEE ran out of time."), std::string::npos);
}

// A board that runs its doors on standard I/O writes comm type 0.
TEST_F(Handoff, Door32OnStandardIo) {
  WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(0, 0));
  WriteConfig("DOOR32.SYS");
  PtySession door(Options());
  ASSERT_TRUE(door.Start(kDemo, {"VEILCARD.CFG"}));
  ExpectDemoGreetsAndEnds({door, true});
}

// A handle that is no open socket, or a damaged file: error 2 naming the file
// and the handle, and nothing written to the statistics file.
TEST_F(Handoff, Door32WithABadHandleIsErrorTwo) {
  struct Case {
    std::string file;
    const char* detail;
  } cases[] = {
      {Door32Sys(2, 9), "DOOR32.SYS handle 9 is not an open descriptor."},
      {Door32Sys(2, 0), "DOOR32.SYS handle 0 is not a socket."},
      {"2\r\n5\r\n38400\r\n", "DOOR32.SYS has 3 lines of the 11 it needs."},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "AUGURY.ERR");
    WriteBytes(dir_ / "DOOR32.SYS", c.file);
    WriteConfig("DOOR32.SYS");
    PtySession door(Options());
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 2) << c.detail;
    EXPECT_EQ(
        ReadBytes(dir_ / "AUGURY.ERR"),
        std::string("Error #2 occured within the DoorInfo FN.\r\n      * ") + c.detail + "\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "AUGURY.STS"));
  }
}

// Node 10 of a board: its DOOR.SYS says COM10:, and the door talks on port
// 10's device; port 1's device, another node's caller, hears nothing.
TEST_F(Handoff, DoorSysOnPortTenNeverOpensPortOne) {
  PtySession::Options options = Options();
  options.withLine = true;
  PtySession door(options);
  Pty otherNode;
  otherNode.MakeRaw();
  std::string doorSys = DoorSysFor("GR");
  doorSys.replace(0, 5, "COM10:");
  WriteBytes(dir_ / "DOOR.SYS", doorSys);
  WriteConfig("DOOR.SYS", "COM1=" + otherNode.path() + "\r\nCOM10=" + door.LinePath() + "\r\n");
  ASSERT_TRUE(door.Start(kDemo, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(ExpectDemoGreetsAndEnds({door}));
  char byte;
  EXPECT_EQ(::read(otherNode.controller(), &byte, 1), -1);  // nothing was sent there
  EXPECT_EQ(errno, EAGAIN);
}

TEST_F(Handoff, HelpAndVersionTouchNoFile) {
  const fs::path empty = dir_ / "empty";
  fs::create_directory(empty);
  for (const char* option : {"--help", "--version"}) {
    PtySession::Options options = Options();
    options.workDir = empty.string();
    PtySession door(options);
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {option}));
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 0) << option;
    EXPECT_NE(door.ConsoleOutput().find(std::string(option) == "--help" ? "Usage: veilcard"
                                                                        : "Veilcard 1.1"),
              std::string::npos)
        << door.ConsoleOutput();
    EXPECT_TRUE(fs::is_empty(empty)) << option;
  }
}

}  // namespace
}  // namespace e2e
