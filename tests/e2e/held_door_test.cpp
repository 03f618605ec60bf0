#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "door_files.h"
#include "pty_harness.h"

// Nothing a caller, a board or an operator's terminal does can hold the door
// past its limits, through the real program: a caller who floods the line or
// never reads it, a listening socket handed over as the caller, a FIFO where a
// log belongs, an operator's console that stops drawing, and a board's
// connect-back port that is full or cannot exist.
namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDoorSocket = 5;  // the descriptor number the door inherits

long MillisSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<Millis>(Clock::now() - start).count());
}

// A TCP listener on the loopback with the given queue.
int ListenOnLoopback(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no loopback port to listen on");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// A client connection to the port, not waiting for the handshake to end.
int ConnectNonBlocking(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return fd;
}

// A caller's TCP connection: {the caller's client, the board's accepted end}.
std::pair<int, int> TcpCaller() {
  int port = 0;
  const int listener = ListenOnLoopback(1, port);
  const int client = ConnectNonBlocking(port);
  const int board = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ::close(listener);
  if (board < 0) throw std::runtime_error("no loopback connection");
  return {client, board};
}

// Fills a connection from one end until it takes nothing more, with the
// buffers on both sides made small: the next send from that end finds no room.
void FillFrom(int sender, int receiver) {
  const int small = 4096;
  ::setsockopt(sender, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  ::setsockopt(receiver, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  const std::string filler(4096, 'x');
  while (::send(sender, filler.data(), filler.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
  }
}

std::string Door32Sys(int commType, int handle) {
  return std::to_string(commType) + "\r\n" + std::to_string(handle) +
         "\r\n38400\r\nCrystal Cave BBS\r\n17\r\nAnn Lee\r\nSeer\r\n20\r\n60\r\n1\r\n1\r\n";
}

class HeldDoor : public ::testing::Test {
 protected:
  HeldDoor() { CopySampleFiles(dir_); }

  void WriteConfig(const std::string& doorFile, const std::string& more = "") {
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=" + doorFile + "\r\n" + more);
  }

  PtySession::Options Options(bool withLine, std::vector<std::pair<int, int>> inherit = {}) const {
    PtySession::Options options;
    options.withLine = withLine;
    options.workDir = dir_.string();
    options.inherit = std::move(inherit);
    options.stderrPath = (temp_.path() / "stderr.txt").string();
    return options;
  }

  // A caller ANN LEE on the line pty, from DOOR.SYS, with the idle limit given.
  void InstallOnLine(const PtySession& door, const std::string& idleMinutes = "5") {
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
    WriteConfig("DOOR.SYS", "COM1=" + door.LinePath() + "\r\nKBTIME=" + idleMinutes + "\r\n");
  }

  std::string StandardError() const { return ReadBytes(temp_.path() / "stderr.txt"); }
  std::string Log() const { return ReadBytes(dir_ / "AUGURY.ERR"); }

  support::TempDir temp_{"veilcard-held"};
  fs::path dir_ = temp_.path() / "door";
  bool made_ = fs::create_directory(dir_);
};

// A caller who sends as fast as the connection allows is read only as fast as
// the door uses keys: the kernel holds the rest and slows the sender, and the
// door's memory stays where it was.
TEST_F(HeldDoor, AFloodFromTheCallerKeepsMemoryFlat) {
  const auto [caller, board] = TcpCaller();
  WriteConfig("");
  PtySession door(Options(false, {{board, kDoorSocket}}));
  door.UseLineDescriptor(caller);
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG", "--socket", "5"}));
  ::close(board);
  ASSERT_TRUE(door.WaitLine("Please enter your first and last name: "));
  const std::string flood(256, 'x');
  std::size_t sent = 0;
  const auto start = Clock::now();
  while (MillisSince(start) < 3000 && door.Running()) {
    door.SendLine(flood);
    sent += flood.size();
  }
  ASSERT_TRUE(door.Running()) << "the door ended under the flood";
  door.HangUpLine();
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 7);
  EXPECT_GT(sent, 64u * 1024) << "the flood never got going";
  EXPECT_LT(end->usage.ru_maxrss, 48 * 1024) << "peak memory in KiB after " << sent << " bytes";
}

// A caller whose connection takes nothing from the first byte on (the telnet
// offers, the first screen) is ended at the idle limit, with telnet spoken or
// not.
TEST_F(HeldDoor, ACallerWhoNeverReadsIsEndedAtTheIdleLimit) {
  struct Case {
    const char* name;
    bool tcp;  // a TCP connection speaks telnet; a Unix socket pair does not
  } cases[] = {{"telnet on TCP", true}, {"no telnet on a socket pair", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int caller = -1, board = -1;
    if (c.tcp) {
      std::tie(caller, board) = TcpCaller();
    } else {
      int pair[2];
      ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
      caller = pair[0], board = pair[1];
    }
    FillFrom(board, caller);
    fs::remove(dir_ / "AUGURY.ERR");
    WriteBytes(dir_ / "DOOR32.SYS", Door32Sys(2, kDoorSocket));
    WriteConfig("DOOR32.SYS", "KBTIME=0.05\r\n");  // three seconds
    PtySession door(Options(false, {{board, kDoorSocket}}));
    door.UseLineDescriptor(caller);
    door.StallLine(true);
    const auto start = Clock::now();
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    ::close(board);
    const auto end = door.WaitExit(Millis(20'000));
    ASSERT_TRUE(end.has_value()) << "the door still waits on a caller who reads nothing";
    EXPECT_EQ(end->code, 3);
    EXPECT_LT(MillisSince(start), 5000);
    EXPECT_NE(Log().find(" ANN LEE ran out of time.\r\n"), std::string::npos) << Log();
  }
}

// A listening socket is no caller: the door refuses it at once and says so,
// as a damaged drop file (2) or a bad option or line (1).
TEST_F(HeldDoor, AListeningSocketIsRefused) {
  struct Case {
    const char* name;
    std::string dropFile;     // DOOR32.SYS, or "" for DIRECT
    std::vector<int> places;  // where the door finds the listener
    std::vector<std::string> args;
    int code;
    const char* detail;
  } cases[] = {
      {"DOOR32.SYS",
       Door32Sys(2, kDoorSocket),
       {kDoorSocket},
       {"VEILCARD.CFG"},
       2,
       "DOOR32.SYS handle 5 is a listening socket, not a caller's connection."},
      {"--socket",
       "",
       {kDoorSocket},
       {"VEILCARD.CFG", "--socket", "5"},
       1,
       "--socket 5 is a listening socket, not a caller's connection."},
      {"standard I/O",
       "",
       {0, 1},
       {"VEILCARD.CFG"},
       1,
       "standard input is a listening socket, not a caller's connection."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "AUGURY.ERR");
    if (c.dropFile.empty()) {
      WriteConfig(c.args.size() > 1 ? "" : "DIRECT", "COMPORT=1\r\n");
    } else {
      WriteBytes(dir_ / "DOOR32.SYS", c.dropFile);
      WriteConfig("DOOR32.SYS");
    }
    int port = 0;
    const int listener = ListenOnLoopback(4, port);
    std::vector<std::pair<int, int>> inherit;
    for (const int place : c.places) inherit.emplace_back(listener, place);
    PtySession door(Options(false, inherit));
    const auto start = Clock::now();
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, c.args));
    ::close(listener);
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, c.code);
    EXPECT_LT(MillisSince(start), 3000);
    EXPECT_NE(Log().find(c.detail), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(dir_ / "AUGURY.STS"));
  }
}

// A FIFO named as the error log is refused without being opened for good:
// a hang-up or the board's signal still ends the door at once, and the
// report with the log's own failure goes to standard error.
TEST_F(HeldDoor, AFifoForTheErrorLogDoesNotHoldTheEnd) {
  for (const bool bySignal : {false, true}) {
    SCOPED_TRACE(bySignal ? "SIGTERM" : "hang-up");
    fs::remove(dir_ / "AUGURY.ERR");
    ASSERT_EQ(::mkfifo((dir_ / "AUGURY.ERR").c_str(), 0666), 0);
    fs::remove(temp_.path() / "stderr.txt");
    PtySession door(Options(true));
    InstallOnLine(door);
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    ASSERT_TRUE(door.WaitLine("Press any key to continue: "));
    const auto start = Clock::now();
    if (bySignal) {
      ::kill(door.pid(), SIGTERM);
    } else {
      door.HangUpLine();
    }
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 7);
    EXPECT_LT(MillisSince(start), 1500);
    EXPECT_NE(StandardError().find("has dropped carrier!"), std::string::npos) << StandardError();
    EXPECT_NE(StandardError().find("AUGURY.ERR could not be written: not a regular file"),
              std::string::npos)
        << StandardError();
    EXPECT_TRUE(fs::is_fifo(dir_ / "AUGURY.ERR"));
  }
}

// An operator's terminal that stops drawing (a stalled SSH session) holds
// neither the board's signal nor the caller's hang-up.
TEST_F(HeldDoor, AConsoleThatIsNotReadDoesNotHoldTheEnd) {
  for (const bool bySignal : {true, false}) {
    SCOPED_TRACE(bySignal ? "SIGTERM" : "hang-up");
    PtySession door(Options(true));
    InstallOnLine(door);
    door.StallConsole(true);
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    ASSERT_TRUE(door.WaitLine("Press any key to continue: "));
    door.SendLine("\r");
    door.Collect(Millis(300));
    const auto start = Clock::now();
    if (bySignal) {
      ::kill(door.pid(), SIGTERM);
    } else {
      door.HangUpLine();
    }
    const auto end = door.WaitExit(Millis(5000));
    ASSERT_TRUE(end.has_value()) << "the door still waits on its console";
    EXPECT_TRUE(end->exited);
    EXPECT_EQ(end->code, 7);
    EXPECT_LT(MillisSince(start), 1000);
  }
}

// Once the operator's terminal drains again, it shows the door's screen as
// it is now, though what was drawn meanwhile never reached it.
TEST_F(HeldDoor, AStalledConsoleCatchesUpWhenItDrainsAgain) {
  PtySession door(Options(true));
  InstallOnLine(door);
  door.StallConsole(true);
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_TRUE(door.WaitLine("Press any key to continue: "));
  door.StallConsole(false);
  ASSERT_TRUE(door.WaitScreen("Press any key to continue:"));
  ASSERT_TRUE(door.WaitScreen(" ANN LEE (REMOTE)"));
  door.HangUpLine();
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 7);
}

// An address that can never be reached is error 1 at once, naming it.
TEST_F(HeldDoor, ConnectRefusesAnAddressThatCannotBeValid) {
  struct Case {
    const char* address;
    const char* problem;
  } cases[] = {
      {"127.0.0.1:216608", "has a port past 65535"},
      {"127.0.0.1:0", "has port 0"},
      {"127.0.0.1", "has no port"},
      {"[::1:4000", "has unmatched brackets"},
  };
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  WriteConfig("DOOR.SYS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    fs::remove(dir_ / "AUGURY.ERR");
    PtySession door(Options(false));
    const auto start = Clock::now();
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG", "--connect", c.address}));
    const auto end = door.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 1);
    EXPECT_LT(MillisSince(start), 1000);
    EXPECT_EQ(Log(), "Error #1 occured within the DoorInit SUB.\r\n      * Could not connect to " +
                         std::string(c.address) + ": the address " + c.problem + ".\r\n");
  }
}

// A board's port whose queue is full never answers: the door gives up within
// the five seconds it allows, not after ten slow attempts.
TEST_F(HeldDoor, ConnectGivesUpOnAFullListenerWithinFiveSeconds) {
  int port = 0;
  const int listener = ListenOnLoopback(0, port);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) queued.push_back(ConnectNonBlocking(port));
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  WriteConfig("DOOR.SYS");
  PtySession door(Options(false));
  const auto start = Clock::now();
  ASSERT_TRUE(door.Start(VEILCARD_BINARY,
                         {"VEILCARD.CFG", "--connect", "127.0.0.1:" + std::to_string(port)}));
  const auto end = door.WaitExit(Millis(30'000));
  const long took = MillisSince(start);
  for (const int fd : queued) ::close(fd);
  ::close(listener);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 1);
  EXPECT_LT(took, 6500);
  EXPECT_NE(Log().find("Could not connect to 127.0.0.1:" + std::to_string(port)), std::string::npos)
      << Log();
}

}  // namespace
}  // namespace e2e
