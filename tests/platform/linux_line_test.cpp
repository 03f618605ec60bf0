#include "platform/linux_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/line_test_io.h"
#include "platform/linux_clock.h"

namespace platform {
namespace {

using testing::CarrierGoneWithin;
using testing::ReadBytes;
using testing::ReadFarEndUntil;

// A pseudo-terminal pair: the test plays the caller's modem on the master; the
// door opens the slave by its path like a serial device.
class PtyPair {
 public:
  PtyPair() {
    int slave = -1;
    EXPECT_EQ(openpty(&master_, &slave, nullptr, nullptr, nullptr), 0);
    path_ = ttyname(slave);
    close(slave);  // the door opens its own descriptor by path
  }
  ~PtyPair() { CloseMaster(); }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  int master() const { return master_; }
  const std::string& path() const { return path_; }

  // Reads from the master until `want` has arrived (or patience runs out).
  std::string ReadUntil(const std::string& want) { return ReadFarEndUntil(master_, want); }

 private:
  int master_ = -1;
  std::string path_;
};

LineSettings SettingsFor(const std::string& device) {
  LineSettings settings;
  settings.device = device;
  settings.speed = 2400;
  settings.parity = 'E';
  settings.dataBits = 7;
  settings.stopBits = 2;
  settings.ignoreClearToSend = settings.ignoreDataSetReady = settings.ignoreCarrierDetect = true;
  return settings;
}

TEST(LinuxLine, BytesTravelBothWaysUntranslated) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  EXPECT_TRUE(line.IsOpen());
  EXPECT_FALSE(line.HasModemLines());
  line.Send("hello\r\n\x1b[0;1m\x07");
  EXPECT_EQ(pty.ReadUntil("\x07"), "hello\r\n\x1b[0;1m\x07");
  ASSERT_EQ(write(pty.master(), "ab\r\x03\xff", 5), 5);
  EXPECT_EQ(ReadBytes(line, 5), "ab\r\x03\xff");
  EXPECT_EQ(line.ReadByte(), -1);
}

TEST(LinuxLine, CarrierHoldsUntilTheFarEndHangsUp) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  EXPECT_TRUE(line.Carrier());
  EXPECT_TRUE(line.Carrier());  // asking does not use it up
  pty.CloseMaster();
  EXPECT_TRUE(CarrierGoneWithin(line));
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_FALSE(line.Carrier());
}

TEST(LinuxLine, BytesReadBeforeHangUpAreKept) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  ASSERT_EQ(write(pty.master(), "xy", 2), 2);
  EXPECT_EQ(ReadBytes(line, 1), "x");
  pty.CloseMaster();
  EXPECT_EQ(ReadBytes(line, 1), "y");
  EXPECT_TRUE(CarrierGoneWithin(line));
}

TEST(LinuxLine, SendAfterHangUpReturnsPromptly) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  pty.CloseMaster();
  const std::int64_t start = LinuxMonotonicMillis();
  line.Send(std::string(100'000, 'x'));
  line.Send("more");
  EXPECT_LT(LinuxMonotonicMillis() - start, 5000);
  EXPECT_FALSE(line.Carrier());
}

TEST(LinuxLine, SendIntoAFullDeviceStopsWhenTheFarEndHangsUp) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  // Nobody reads the master, so the send fills the pty and waits; closing the
  // master must end that wait.
  std::thread hangUp([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pty.CloseMaster();
  });
  line.Send(std::string(4'000'000, 'x'));
  hangUp.join();
  EXPECT_FALSE(line.Carrier());
}

TEST(LinuxLine, SendIntoADeviceNobodyReadsGivesUpAtItsDeadline) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  testing::ExpectSendGivesUpAtItsDeadline(line, 4'000'000);
}

TEST(LinuxLine, OpenAppliesTheLineSettingsAndQueryPortReadsThem) {
  PtyPair pty;
  LinuxLine line;
  ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
  // A pty takes speed and stop bits but keeps its own character size and
  // parity; the full format is checked on termios structures elsewhere.
  const PortStatus status = QueryLinuxPort(pty.path());
  EXPECT_TRUE(status.carrier);
  EXPECT_EQ(status.speed, 2400);
  EXPECT_EQ(status.stopBits, 2);
  // The line itself keeps working after another open and close of the device.
  line.Send("ok");
  EXPECT_EQ(pty.ReadUntil("ok"), "ok");
}

TEST(LinuxLine, QueryPortOfAMissingDeviceIsAllZeros) {
  EXPECT_EQ(QueryLinuxPort("/dev/veilcard-no-such-device"), PortStatus{});
}

TEST(LinuxLine, QueryPortOfAPtyWithoutItsFarEnd) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string path = ttyname(slave);
  EXPECT_TRUE(QueryLinuxPort(path).carrier);
  close(master);
  EXPECT_FALSE(QueryLinuxPort(path).carrier);  // opens, but hung up
  close(slave);
}

TEST(LinuxLine, OpenOfAMissingDeviceFails) {
  LinuxLine line;
  EXPECT_FALSE(line.Open(SettingsFor("/dev/veilcard-no-such-device")));
  EXPECT_FALSE(line.IsOpen());
  line.Send("nothing");  // harmless
  EXPECT_EQ(line.ReadByte(), -1);
}

TEST(LinuxLine, CloseRestoresTheDeviceSettings) {
  PtyPair pty;
  const PortStatus before = QueryLinuxPort(pty.path());
  {
    LinuxLine line;
    ASSERT_TRUE(line.Open(SettingsFor(pty.path())));
    EXPECT_NE(QueryLinuxPort(pty.path()), before);
  }
  EXPECT_EQ(QueryLinuxPort(pty.path()), before);
}

// DIRECT on a port mapped to STDIO looks at the door's own standard input: a
// child with a pty there finds a caller, reads the terminal's settings, and
// still has its standard input afterwards.
TEST(LinuxLine, QueryPortOfStandardIoLooksAtStandardInput) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    const PortStatus first = QueryLinuxPort("STDIO");
    const PortStatus second = QueryLinuxPort("STDIO");
    const bool ok = first.carrier && first.dataBits == 8 && first == second && isatty(STDIN_FILENO);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(master);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A child process with a pty as its standard input and output opens the line
// on STDIO, echoes one byte and reports through its exit code whether it saw
// the hang-up.
TEST(LinuxLine, StandardIoLineEchoesAndSeesHangUp) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    int code = 1;
    {
      LinuxLine line;
      LineSettings settings;
      settings.device = "STDIO";
      if (line.Open(settings)) {
        line.Send("ready");
        const std::string got = ReadBytes(line, 1);
        line.Send("<" + got + ">");
        code = CarrierGoneWithin(line) ? 0 : 2;
      }
    }
    _exit(code);
  }
  std::string got;
  ReadFarEndUntil(master, got, "ready");
  ASSERT_EQ(write(master, "q", 1), 1);
  ReadFarEndUntil(master, got, "<q>");
  EXPECT_EQ(got, "ready<q>");  // raw mode: no echo of the q by the terminal
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A TCP connection over the loopback: the two connected ends.
std::pair<int, int> LoopbackConnection() {
  const testing::Listener listener;
  const int client = listener.ok ? listener.Connect() : -1;
  if (client < 0) return {-1, -1};
  return {listener.Accept(), client};
}

// Standard I/O handed over as each kind of descriptor: only a TCP socket counts
// as one where telnet may be spoken. Each look runs in a child whose standard
// input and output are the descriptor.
TEST(LinuxLine, OnlyAHandedTcpSocketOnStandardIoCountsAsOne) {
  struct Case {
    const char* what;
    std::function<std::pair<int, int>()> make;  // the door's end and the far end
    bool tcp;
  } cases[] = {
      {"TCP socket", LoopbackConnection, true},
      {"Unix socket",
       [] {
         int ends[2] = {-1, -1};
         socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
         return std::pair{ends[0], ends[1]};
       },
       false},
      {"pipe",
       [] {
         int ends[2] = {-1, -1};
         pipe2(ends, O_CLOEXEC);
         return std::pair{ends[0], ends[1]};
       },
       false},
      {"pty",
       [] {
         int master = -1, subordinate = -1;
         openpty(&master, &subordinate, nullptr, nullptr, nullptr);
         return std::pair{subordinate, master};
       },
       false},
  };
  for (const auto& c : cases) {
    const auto [doorEnd, farEnd] = c.make();
    ASSERT_GE(doorEnd, 0) << c.what;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(doorEnd, STDIN_FILENO);
      dup2(doorEnd, STDOUT_FILENO);
      LinuxLine line;
      LineSettings settings;
      settings.device = "STDIO";
      _exit(!line.Open(settings) ? 2 : line.IsHandedTcpSocket() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(doorEnd);
    close(farEnd);
    ASSERT_TRUE(WIFEXITED(status)) << c.what;
    EXPECT_EQ(WEXITSTATUS(status), c.tcp ? 1 : 0) << c.what;
  }
  LinuxLine closed;
  EXPECT_FALSE(closed.IsHandedTcpSocket());
}

}  // namespace
}  // namespace platform
