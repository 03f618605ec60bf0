#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/linux_clock.h"
#include "platform/linux_line.h"

// Patient reads and carrier watches on a real line, for the line tests: each
// gives up after kPatienceMillis instead of hanging a broken test.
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

// True once the line has lost carrier, within the patience.
inline bool CarrierGoneWithin(LinuxLine& line) {
  const std::int64_t end = LinuxMonotonicMillis() + kPatienceMillis;
  while (line.Carrier()) {
    if (LinuxMonotonicMillis() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace platform::testing
