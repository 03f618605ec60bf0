#include "door/ansi_probe.h"

#include <optional>
#include <string>

#include "door/caller_line.h"

namespace door {

namespace {

constexpr int kTries = 5;
constexpr std::int64_t kWaitMillis = 250;
// How long the character-set question waits for its report: long enough for a
// caller a second away; only a terminal that never answers waits it out, a
// near one goes on as soon as its report is in.
constexpr std::int64_t kReportWaitMillis = 2000;
// When a wait ends early with nothing on the line (a local key is waiting), the
// next wait starts after this pause, so the probe never spins.
constexpr std::int64_t kPauseMillis = 10;
constexpr std::string_view kCursorQuery = "\x1b[6n";

// Waits for line bytes until the deadline and adds what came to the reply.
// False once the deadline has passed, and at once when the question could not
// be sent (a caller who reads nothing cannot answer; the session watch ends
// that call at its next check).
bool CollectUntil(DoorState& door, std::int64_t deadline, std::string& reply) {
  const std::int64_t left = deadline - door.io.MonotonicMillis();
  if (left <= 0 || door.io.LineSendStalled()) return false;
  door.io.WaitForInput(left);
  const std::size_t before = reply.size();
  for (int byte = CallerReadByte(door); byte >= 0; byte = CallerReadByte(door)) {
    reply.push_back(static_cast<char>(byte));
  }
  const std::int64_t remaining = deadline - door.io.MonotonicMillis();
  if (reply.size() == before && remaining > 0) door.io.Sleep(std::min(remaining, kPauseMillis));
  return true;
}

// Everything that arrives on the line within the wait.
std::string CollectReply(DoorState& door) {
  std::string reply;
  const std::int64_t deadline = door.io.MonotonicMillis() + kWaitMillis;
  while (CollectUntil(door, deadline, reply)) {
  }
  return reply;
}

// Takes the first complete cursor-position report (ESC [ row ; col R) out of
// the reply, leaving whatever else came; its column, or nullopt when the reply
// holds no complete report.
std::optional<int> TakeReport(std::string& reply) {
  for (size_t at = reply.find("\x1b["); at != std::string::npos; at = reply.find("\x1b[", at + 1)) {
    const size_t semicolon = reply.find_first_not_of("0123456789", at + 2);
    if (semicolon == std::string::npos || reply[semicolon] != ';') continue;
    const size_t end = reply.find_first_not_of("0123456789", semicolon + 1);
    if (end == std::string::npos || reply[end] != 'R' || end == semicolon + 1) continue;
    int column = 0;
    for (const char d : reply.substr(semicolon + 1, std::min<size_t>(end - semicolon - 1, 4)))
      column = column * 10 + (d - '0');
    reply.erase(at, end + 1 - at);
    return column;
  }
  return std::nullopt;
}

// Counts the reports in the reply as answers to the requests still owed.
void SettleReports(CallerLine& line, std::string reply) {
  while (TakeReport(reply)) {
    if (line.cursorReportsOwed > 0) --line.cursorReportsOwed;
  }
}

void AskCursorPosition(DoorState& door, std::string_view before) {
  CallerSend(door, std::string(before) + std::string(kCursorQuery));
  ++door.callerLine.cursorReportsOwed;
}

}  // namespace

// Reports come back in the order they were asked for, so the answer to this
// question is the report that settles the last one owed: a late answer to an
// earlier question (the ANSI probe's, say) is counted off and never decides.
bool Utf8Probe(DoorState& door) {
  // "é" in UTF-8 is two bytes: one column on a UTF-8 terminal, two elsewhere.
  constexpr std::string_view kTwoByteCharacter = "\r\xC3\xA9";
  CallerLine& line = door.callerLine;
  AskCursorPosition(door, kTwoByteCharacter);
  const std::int64_t deadline = door.io.MonotonicMillis() + kReportWaitMillis;
  std::string reply;
  std::optional<int> column;
  while (!column && CollectUntil(door, deadline, reply)) {
    while (const std::optional<int> reported = TakeReport(reply)) {
      if (line.cursorReportsOwed > 0) --line.cursorReportsOwed;
      if (line.cursorReportsOwed == 0) {
        column = reported;
        break;
      }
    }
  }
  // Keys typed meanwhile are the caller's type-ahead.
  line.heldInput += reply;
  CallerSend(door, "\r  \r");
  return column == 2;
}

char AnsiProbe(DoorState& door) {
  char graphics = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    AskCursorPosition(door, "");
    const std::string reply = CollectReply(door);
    SettleReports(door.callerLine, reply);
    if (reply.find('\x1b') == std::string::npos) continue;
    if (reply.find_first_of("Rr") != std::string::npos) return 'Y';
    graphics = 'N';
  }
  return graphics;
}

}  // namespace door
