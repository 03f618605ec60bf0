#pragma once

#include <gtest/gtest.h>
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
