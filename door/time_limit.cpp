#include "door/time_limit.h"

#include <algorithm>
#include <limits>

#include "door/text.h"

namespace door {

namespace {

std::int32_t Clamp32(std::int64_t value) {
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, kLowest, kHighest));
}

}  // namespace

std::int32_t MaxTimeEnd(double minutes, std::int32_t sessionStart) {
  const std::int64_t seconds = RoundHalfEven(minutes * 60);
  return Clamp32(seconds > 0 ? seconds + sessionStart : seconds);
}

std::int32_t IdleLimitOf(double minutes) {
  // Deadlines are the door clock plus the limit; a larger limit would overflow them.
  constexpr std::int64_t kLongest = std::numeric_limits<std::int32_t>::max() / 2;
  return Clamp32(std::min<std::int64_t>(RoundHalfEven(minutes * 60), kLongest));
}

SessionTimes SessionTimeLimit(std::int32_t sessionStart, std::int32_t sessionEnd,
                              std::int32_t dropMinutes) {
  std::int64_t allowed = std::int64_t{dropMinutes} * 60;
  if (sessionEnd != 0) {
    const std::int64_t cap = std::int64_t{sessionEnd} - sessionStart;
    if (cap > 0 && cap < allowed) allowed = cap;
  }
  return {Clamp32(sessionStart + allowed), Clamp32(allowed)};
}

}  // namespace door
