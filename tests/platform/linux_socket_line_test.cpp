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
using testing::kPatienceMillis;
using testing::ReadBytes;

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

std::string ReadFrom(int fd, std::size_t count) {
  std::string got;
  const std::int64_t end = LinuxMonotonicMillis() + kPatienceMillis;
  while (got.size() < count && LinuxMonotonicMillis() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A listening TCP socket on the loopback address of the family given.
struct Listener {
  explicit Listener(int family = AF_INET) {
    fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&address);
      in->sin_family = AF_INET;
      in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *in;
    } else {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
      in6->sin6_family = AF_INET6;
      in6->sin6_addr = in6addr_loopback;
      length = sizeof *in6;
    }
    ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
         listen(fd, 4) == 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  ~Listener() {
    if (fd >= 0) close(fd);
  }
  int Accept() const { return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
  int fd = -1;
  bool ok = false;
  int port = 0;
};

TEST(LinuxSocketLine, AnInheritedSocketCarriesBytesUntilTheCallerHangsUp) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  {
    LinuxLine line;
    ASSERT_TRUE(line.Open(SocketSettings(pair[0])));
    line.Send("hello\r\n\xff");
    EXPECT_EQ(ReadFrom(pair[1], 8), "hello\r\n\xff");
    ASSERT_EQ(write(pair[1], "ab\r", 3), 3);
    EXPECT_EQ(ReadBytes(line, 3), "ab\r");
    EXPECT_TRUE(line.Carrier());
    close(pair[1]);
    EXPECT_TRUE(CarrierGoneWithin(line));
    line.Send("after");  // returns at once, no SIGPIPE
  }
  // The board's descriptor stays open after the door closes the line.
  EXPECT_GE(fcntl(pair[0], F_GETFD), 0);
  close(pair[0]);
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
  EXPECT_EQ(ReadFrom(master, 2), "ok");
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
    EXPECT_EQ(ReadFrom(board, 8), "to board");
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
TEST(LinuxSocketLine, AFloodStaysInTheKernelUntilItsKeysAreUsed) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  const std::string flood(64 * 1024, 'x');
  ASSERT_EQ(send(pair[1], flood.data(), flood.size(), MSG_DONTWAIT),
            static_cast<ssize_t>(flood.size()));
  LinuxLine line;
  ASSERT_TRUE(line.Open(SocketSettings(pair[0])));
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(line.Carrier());
  EXPECT_EQ(line.ReadByte(), 'x');
  int waiting = 0;
  ASSERT_EQ(ioctl(pair[0], FIONREAD, &waiting), 0);
  EXPECT_GE(waiting, static_cast<int>(flood.size()) - 256);
  std::size_t used = 1;
  while (line.ReadByte() == 'x') ++used;
  EXPECT_EQ(used, flood.size());  // every key arrives, a buffer at a time
  close(pair[1]);
  line.Close();
  close(pair[0]);
}

// A caller who hangs up is seen at the next look, though unread keys wait.
TEST(LinuxSocketLine, AHangUpIsSeenWithKeysStillWaiting) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  LinuxLine line;
  ASSERT_TRUE(line.Open(SocketSettings(pair[0])));
  const std::string keys(4096, 'k');
  ASSERT_EQ(send(pair[1], keys.data(), keys.size(), 0), static_cast<ssize_t>(keys.size()));
  EXPECT_TRUE(line.Carrier());
  close(pair[1]);
  EXPECT_TRUE(CarrierGoneWithin(line));
  line.Close();
  close(pair[0]);
}

// A caller who stops reading cannot hold a send past its deadline.
TEST(LinuxSocketLine, SendIntoASocketNobodyReadsGivesUpAtItsDeadline) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  LinuxLine line;
  ASSERT_TRUE(line.Open(SocketSettings(pair[0])));
  ExpectSendGivesUpAtItsDeadline(line, 8'000'000);
  line.Close();
  close(pair[0]);
  close(pair[1]);
}

}  // namespace
}  // namespace platform
