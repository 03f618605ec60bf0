#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/line_test_io.h"
#include "platform/linux_clock.h"
#include "platform/linux_line.h"

// The caller's line as a socket: one the board left open for the door, and a
// TCP connection the door opens itself.
namespace platform {
namespace {

using testing::CarrierGoneWithin;
using testing::ExpectSendGivesUpAtItsDeadline;
using testing::Listener;
using testing::ReadBytes;
using testing::ReadFarEndUntil;

LineSettings SocketSettings(int fd) {
  LineSettings settings;
  settings.descriptor = fd;
  settings.descriptorIsSocket = true;
  return settings;
}

LineSettings ConnectSettings(const std::string& address) {
  LineSettings settings;
  settings.connectAddress = address;
  return settings;
}

// A line on one end of a connected Unix stream pair, as on a socket the board
// left open for the door; the test is the caller at the other end.
class LinuxSocketLineOnAPair : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_), 0); }
  void TearDown() override {
    line_.Close();
    for (const int fd : ends_) {
      if (fd >= 0) close(fd);
    }
  }
  void OpenLine() { ASSERT_TRUE(line_.Open(SocketSettings(doorEnd()))); }
  void HangUp() {
    close(ends_[1]);
    ends_[1] = -1;
  }
  int doorEnd() const { return ends_[0]; }
  int callerEnd() const { return ends_[1]; }

  LinuxLine line_;

 private:
  int ends_[2] = {-1, -1};
};

TEST_F(LinuxSocketLineOnAPair, AnInheritedSocketCarriesBytesUntilTheCallerHangsUp) {
  ASSERT_NO_FATAL_FAILURE(OpenLine());
  line_.Send("hello\r\n\xff");
  EXPECT_EQ(ReadFarEndUntil(callerEnd(), "hello\r\n\xff"), "hello\r\n\xff");
  ASSERT_EQ(write(callerEnd(), "ab\r", 3), 3);
  EXPECT_EQ(ReadBytes(line_, 3), "ab\r");
  EXPECT_TRUE(line_.Carrier());
  HangUp();
  EXPECT_TRUE(CarrierGoneWithin(line_));
  line_.Send("after");  // returns at once, no SIGPIPE
  line_.Close();
  // The board's descriptor stays open after the door closes the line.
  EXPECT_GE(fcntl(doorEnd(), F_GETFD), 0);
}

TEST(LinuxSocketLine, ADescriptorOfTheWrongKindIsRefusedWithItsReason) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, pair), 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct Case {
    LineSettings settings;
    const char* error;
  } cases[] = {
      {SocketSettings(1000), "is not an open descriptor"},
      {SocketSettings(pipeEnds[0]), "is not a socket"},
      {SocketSettings(pair[0]), "is not a stream socket"},
      {SocketSettings(slave), "is not a socket"},
  };
  for (const Case& c : cases) {
    LinuxLine line;
    EXPECT_FALSE(line.Open(c.settings)) << c.error;
    EXPECT_EQ(line.openError(), c.error);
    EXPECT_FALSE(line.IsOpen());
  }
  LineSettings serial;
  serial.descriptor = pipeEnds[0];
  LinuxLine line;
  EXPECT_FALSE(line.Open(serial));
  EXPECT_EQ(line.openError(), "is not a serial device");
  serial.descriptor = slave;  // a terminal the board opened
  EXPECT_TRUE(line.Open(serial));
  line.Send("ok");
  EXPECT_EQ(ReadFarEndUntil(master, "ok"), "ok");
  line.Close();
  EXPECT_GE(fcntl(slave, F_GETFD), 0);
  for (int fd : {pair[0], pair[1], pipeEnds[0], pipeEnds[1], master, slave}) close(fd);
}

TEST(LinuxSocketLine, ConnectsToATcpPortAndSeesItClose) {
  for (const int family : {AF_INET, AF_INET6}) {
    Listener listener(family);
    if (!listener.ok && family == AF_INET6) GTEST_SKIP() << "no IPv6 loopback here";
    ASSERT_TRUE(listener.ok);
    const std::string host = family == AF_INET ? "127.0.0.1" : "[::1]";
    LinuxLine line;
    ASSERT_TRUE(line.Open(ConnectSettings(host + ":" + std::to_string(listener.port))))
        << line.openError();
    const int board = listener.Accept();
    ASSERT_GE(board, 0);
    line.Send("to board");
    EXPECT_EQ(ReadFarEndUntil(board, "to board"), "to board");
    ASSERT_EQ(write(board, "x\r", 2), 2);
    EXPECT_EQ(ReadBytes(line, 2), "x\r");
    close(board);
    EXPECT_TRUE(CarrierGoneWithin(line));
  }
}

TEST(LinuxSocketLine, ConnectFailuresSayWhy) {
  int port = 0;
  {
    Listener closed;
    ASSERT_TRUE(closed.ok);
    port = closed.port;  // nothing listens there once it is closed
  }
  struct Case {
    std::string address;
    const char* error;
  } cases[] = {
      {"127.0.0.1:" + std::to_string(port), "Connection refused"},
      {"127.0.0.1", "is not HOST:PORT"},
      {":4000", "is not HOST:PORT"},
      {"127.0.0.1:", "is not HOST:PORT"},
      {"127.0.0.1:nope", ""},  // the resolver's own words
  };
  for (const Case& c : cases) {
    LinuxLine line;
    EXPECT_FALSE(line.Open(ConnectSettings(c.address))) << c.address;
    EXPECT_FALSE(line.openError().empty()) << c.address;
    if (*c.error) {
      EXPECT_EQ(line.openError(), c.error) << c.address;
    }
  }
}

// Only a connected stream is a caller: a listening socket (a wrapper run
// without accepting) or one that never connected is refused with its reason,
// handed over as a descriptor or as standard input and output.
TEST(LinuxSocketLine, ASocketWithNoCallerIsRefused) {
  Listener listening;
  ASSERT_TRUE(listening.ok);
  const int unconnected = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct Case {
    int fd;
    const char* error;
  } cases[] = {
      {listening.fd, "is a listening socket, not a caller's connection"},
      {unconnected, "is a socket with no caller connected"},
  };
  for (const Case& c : cases) {
    LinuxLine line;
    EXPECT_FALSE(line.Open(SocketSettings(c.fd))) << c.error;
    EXPECT_EQ(line.openError(), c.error);
    EXPECT_FALSE(line.IsOpen());
  }
  const int savedIn = dup(STDIN_FILENO);
  ASSERT_EQ(dup2(listening.fd, STDIN_FILENO), STDIN_FILENO);
  LineSettings standardIo;
  standardIo.device = "STDIO";
  LinuxLine line;
  const bool opened = line.Open(standardIo);
  const std::string error = line.openError();
  line.Close();
  dup2(savedIn, STDIN_FILENO);
  close(savedIn);
  close(unconnected);
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, "standard input is a listening socket, not a caller's connection");
}

// Looking at carrier and reading keys never takes more than a small buffer's
// worth off the line: what the caller sends beyond it stays in the kernel,
// where flow control slows the sender.
TEST_F(LinuxSocketLineOnAPair, AFloodStaysInTheKernelUntilItsKeysAreUsed) {
  const std::string flood(64 * 1024, 'x');
  ASSERT_EQ(send(callerEnd(), flood.data(), flood.size(), MSG_DONTWAIT),
            static_cast<ssize_t>(flood.size()));
  ASSERT_NO_FATAL_FAILURE(OpenLine());
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(line_.Carrier());
  EXPECT_EQ(line_.ReadByte(), 'x');
  int waiting = 0;
  ASSERT_EQ(ioctl(doorEnd(), FIONREAD, &waiting), 0);
  EXPECT_GE(waiting, static_cast<int>(flood.size()) - 256);
  std::size_t used = 1;
  while (line_.ReadByte() == 'x') ++used;
  EXPECT_EQ(used, flood.size());  // every key arrives, a buffer at a time
}

// A caller who hangs up is seen at the next look, though unread keys wait.
TEST_F(LinuxSocketLineOnAPair, AHangUpIsSeenWithKeysStillWaiting) {
  ASSERT_NO_FATAL_FAILURE(OpenLine());
  const std::string keys(4096, 'k');
  ASSERT_EQ(send(callerEnd(), keys.data(), keys.size(), 0), static_cast<ssize_t>(keys.size()));
  EXPECT_TRUE(line_.Carrier());
  HangUp();
  EXPECT_TRUE(CarrierGoneWithin(line_));
}

// A caller who stops reading cannot hold a send past its deadline.
TEST_F(LinuxSocketLineOnAPair, SendIntoASocketNobodyReadsGivesUpAtItsDeadline) {
  ASSERT_NO_FATAL_FAILURE(OpenLine());
  ExpectSendGivesUpAtItsDeadline(line_, 8'000'000);
}

}  // namespace
}  // namespace platform
