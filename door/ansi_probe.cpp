#include "door/ansi_probe.h"

#include <string>

#include "door/caller_line.h"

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
    for (int byte = CallerReadByte(door); byte >= 0; byte = CallerReadByte(door)) {
      reply.push_back(static_cast<char>(byte));
    }
    const std::int64_t remaining = deadline - door.io.MonotonicMillis();
    if (reply.size() == before && remaining > 0) door.io.Sleep(std::min(remaining, kPauseMillis));
  }
  return reply;
}

// The column of the first cursor-position report in a reply (ESC [ row ; col R),
// 0 when there is none.
int ReportedColumn(std::string_view reply) {
  for (size_t at = reply.find("\x1b["); at != std::string_view::npos;
       at = reply.find("\x1b[", at + 1)) {
    const size_t semicolon = reply.find_first_not_of("0123456789", at + 2);
    if (semicolon == std::string_view::npos || reply[semicolon] != ';') continue;
    const size_t end = reply.find_first_not_of("0123456789", semicolon + 1);
    if (end == std::string_view::npos || reply[end] != 'R' || end == semicolon + 1) continue;
    const std::string_view digits =
        reply.substr(semicolon + 1, std::min<size_t>(end - semicolon - 1, 4));
    int column = 0;
    for (const char d : digits) column = column * 10 + (d - '0');
    return column;
  }
  return 0;
}

}  // namespace

bool Utf8Probe(DoorState& door) {
  // "é" in UTF-8 is two bytes: one column on a UTF-8 terminal, two elsewhere.
  constexpr std::string_view kTwoByteCharacter = "\xC3\xA9";
  for (int attempt = 0; attempt < kTries; ++attempt) {
    CallerSend(door, "\r" + std::string(kTwoByteCharacter) + "\x1b[6n");
    const int column = ReportedColumn(CollectReply(door));
    if (column == 0) continue;
    CallerSend(door, "\r  \r");
    return column == 2;
  }
  CallerSend(door, "\r  \r");
  return false;
}

char AnsiProbe(DoorState& door) {
  char graphics = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    CallerSend(door, "\x1b[6n");
    const std::string reply = CollectReply(door);
    if (reply.find('\x1b') == std::string::npos) continue;
    if (reply.find_first_of("Rr") != std::string::npos) return 'Y';
    graphics = 'N';
  }
  return graphics;
}

}  // namespace door
