#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "platform/linux_clock.h"
#include "platform/linux_line.h"

// Patient reads and carrier watches on a real line and its far end, and a
// loopback port to connect through, for the line tests: each wait gives up
// after kPatienceMillis instead of hanging a broken test.
namespace platform::testing {

inline constexpr std::int64_t kPatienceMillis = 10'000;

// Reads bytes from the line until count have come, polling its descriptor.
inline std::string ReadBytes(LinuxLine& line, std::size_t count) {
  std::string got;
  const std::int64_t end = LinuxMonotonicMillis() + kPatienceMillis;
  while (got.size() < count && LinuxMonotonicMillis() < end) {
    const int byte = line.ReadByte();
    if (byte >= 0) {
      got += static_cast<char>(byte);
      continue;
    }
    pollfd p{line.readFd(), POLLIN, 0};
    poll(&p, 1, 100);
  }
  return got;
}

// Reads the far end of a line (the caller's side, a descriptor the test
// holds) into got until want has arrived, the far end closes or the patience
// runs out.
inline void ReadFarEndUntil(int fd, std::string& got, std::string_view want) {
  const std::int64_t end = LinuxMonotonicMillis() + kPatienceMillis;
  while (got.find(want) == std::string::npos && LinuxMonotonicMillis() < end) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}
inline std::string ReadFarEndUntil(int fd, std::string_view want) {
  std::string got;
  ReadFarEndUntil(fd, got, want);
  return got;
}

// A listening TCP socket on the loopback address of the family given.
struct Listener {
  explicit Listener(int family = AF_INET) {
    fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  int Accept() const { return accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); }
  // A client connected to this port, or -1.
  int Connect() const {
    const int client = socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client >= 0 && connect(client, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
      close(client);
      return -1;
    }
    return client;
  }
  int fd = -1;
  bool ok = false;
  int port = 0;
  sockaddr_storage address{};
  socklen_t length = 0;
};

// True once the line has lost carrier, within the patience.
inline bool CarrierGoneWithin(LinuxLine& line) {
  const std::int64_t end = LinuxMonotonicMillis() + kPatienceMillis;
  while (line.Carrier()) {
    if (LinuxMonotonicMillis() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A send of bytes to a caller who stopped reading gives up at its deadline
// (300 ms on): the line is then stalled, not hung up, and a later send takes
// only what fits at once instead of waiting again.
inline void ExpectSendGivesUpAtItsDeadline(LinuxLine& line, std::size_t bytes) {
  const std::int64_t start = LinuxMonotonicMillis();
  line.SetSendDeadline(start + 300);
  line.Send(std::string(bytes, 'x'));
  const std::int64_t took = LinuxMonotonicMillis() - start;
  EXPECT_GE(took, 300);
  EXPECT_LT(took, 5000);
  EXPECT_TRUE(line.Stalled());
  EXPECT_TRUE(line.Carrier());
  const std::int64_t again = LinuxMonotonicMillis();
  line.Send(std::string(100'000, 'y'));
  EXPECT_LT(LinuxMonotonicMillis() - again, 1000);
}

}  // namespace platform::testing
