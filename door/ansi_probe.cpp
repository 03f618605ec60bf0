#include "door/ansi_probe.h"

#include <string>

namespace door {

namespace {

constexpr int kTries = 5;
constexpr std::int64_t kWaitMillis = 250;
// When a wait ends early with nothing on the line (a local key is waiting), the
// next wait starts after this pause, so the probe never spins.
constexpr std::int64_t kPauseMillis = 10;

// Everything that arrives on the line within the wait.
std::string CollectReply(DoorState& door) {
  std::string reply;
  const std::int64_t deadline = door.io.MonotonicMillis() + kWaitMillis;
  for (std::int64_t left = kWaitMillis; left > 0; left = deadline - door.io.MonotonicMillis()) {
    door.io.WaitForInput(left);
    const std::size_t before = reply.size();
    for (int byte = door.io.LineReadByte(); byte >= 0; byte = door.io.LineReadByte()) {
      reply.push_back(static_cast<char>(byte));
    }
    const std::int64_t remaining = deadline - door.io.MonotonicMillis();
    if (reply.size() == before && remaining > 0) door.io.Sleep(std::min(remaining, kPauseMillis));
  }
  return reply;
}

}  // namespace

char AnsiProbe(DoorState& door) {
  char graphics = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    door.io.LineSend("\x1b[6n");
    const std::string reply = CollectReply(door);
    if (reply.find('\x1b') == std::string::npos) continue;
    if (reply.find_first_of("Rr") != std::string::npos) return 'Y';
    graphics = 'N';
  }
  return graphics;
}

}  // namespace door
