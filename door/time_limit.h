#pragma once

#include <cstdint>

// The session's limits in door-clock seconds.
namespace door {

// MAXTIME= minutes as a session end: start + minutes x 60 when that many
// seconds are more than 0, else the seconds alone (0 or less: no cap).
std::int32_t MaxTimeEnd(double minutes, std::int32_t sessionStart);

// KBTIME= minutes as an idle limit in whole seconds, at most half the 32-bit
// range so that a deadline of now plus the limit always fits.
std::int32_t IdleLimitOf(double minutes);

struct SessionTimes {
  std::int32_t sessionEnd = 0;
  std::int32_t timeLeft = 0;
  bool operator==(const SessionTimes&) const = default;
};

// The drop file's minutes, capped by a MAXTIME= end when that leaves less.
SessionTimes SessionTimeLimit(std::int32_t sessionStart, std::int32_t sessionEnd,
                              std::int32_t dropMinutes);

}  // namespace door
