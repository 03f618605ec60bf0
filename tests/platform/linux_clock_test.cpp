#include "platform/linux_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <set>

namespace platform {
namespace {

TEST(LinuxClock, TextsHaveTheirFormats) {
  EXPECT_TRUE(std::regex_match(LinuxDateText(),
                               std::regex(R"((0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])-\d{4})")))
      << LinuxDateText();
  EXPECT_TRUE(std::regex_match(LinuxTimeText(), std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d)")))
      << LinuxTimeText();
}

TEST(LinuxClock, TimeTextAgreesWithSecondsSinceMidnight) {
  // Retry across a second boundary rather than depend on where in the second we are.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const double seconds = LinuxSecondsSinceMidnight();
    const std::string text = LinuxTimeText();
    const long long rounded = std::llround(seconds) % 86400;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02lld:%02lld:%02lld", rounded / 3600,
                  rounded / 60 % 60, rounded % 60);
    if (text == expected) return;
  }
  FAIL() << "TimeText never matched the rounded seconds since midnight";
}

TEST(LinuxClock, SecondsSinceMidnightInRange) {
  const double seconds = LinuxSecondsSinceMidnight();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 86401.0);
}

TEST(LinuxClock, MonotonicNeverGoesBack) {
  std::int64_t last = LinuxMonotonicMillis();
  for (int i = 0; i < 1000; ++i) {
    const std::int64_t now = LinuxMonotonicMillis();
    EXPECT_GE(now, last);
    last = now;
  }
}

TEST(LinuxClock, SeedsDifferWithinOneTick) {
  std::uint64_t counter = 0;
  std::set<std::uint64_t> seeds;
  for (int i = 0; i < 1000; ++i) seeds.insert(LinuxFreshSeed(counter));
  EXPECT_EQ(seeds.size(), 1000u);
  EXPECT_EQ(counter, 1000u);
}

TEST(LinuxClock, SplitMixKnownValue) {
  EXPECT_EQ(SplitMix64(0), 0xe220a8397b1dcdafULL);
}

}  // namespace
}  // namespace platform
