#pragma once

#include <cstdint>
#include <string>

// The machine's clocks: local wall time for display and logs, the monotonic
// clock for every deadline, and fresh seeds for random draws.
namespace platform {

double LinuxSecondsSinceMidnight();  // local time, with fractions
std::string LinuxDateText();         // "MM-DD-YYYY", of the wall clock rounded to a second
std::string LinuxTimeText();         // "HH:MM:SS", rounded to the nearest second
std::int64_t LinuxMonotonicMillis();
// Realtime nanoseconds mixed with the call counter and the process id through
// a splitmix64 step: two calls in one clock tick still differ.
std::uint64_t LinuxFreshSeed(std::uint64_t& counter);
// The splitmix64 finaliser (exposed for tests).
std::uint64_t SplitMix64(std::uint64_t value);

}  // namespace platform
