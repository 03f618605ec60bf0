#include "door/drop/door32.h"

#include <optional>

#include "door/drop/fields.h"
#include "door/text.h"

namespace door {

namespace {

constexpr std::size_t kLines = 11;

// A whole number written alone on its line (blanks around it allowed), in the
// range of a descriptor; nullopt for anything else.
std::optional<int> WholeNumber(std::string_view line) {
  const std::string text = TrimBoth(line);
  std::size_t i = text.starts_with('-') ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 2147483647L) return std::nullopt;
  }
  return static_cast<int>(text.starts_with('-') ? -value : value);
}

LineHandoff LineOf(int commType, int handle) {
  LineHandoff line;
  line.descriptor = handle;
  line.origin = "handle " + std::to_string(handle);
  // Boards on Linux write comm type 2 with handle -1 for a caller on the door's
  // own standard input and output.
  if (commType == 0 || (commType == 2 && handle < 0)) {
    line.kind = LineHandoff::Kind::StandardIo;
    line.descriptor = -1;
  } else {
    line.kind = commType == 1 ? LineHandoff::Kind::SerialHandle : LineHandoff::Kind::Socket;
  }
  return line;
}

std::string PortTextOf(const LineHandoff& line) {
  if (line.kind == LineHandoff::Kind::StandardIo) return "STDIO";
  const char* kind = line.kind == LineHandoff::Kind::Socket ? "SOCKET:" : "HANDLE:";
  return kind + std::to_string(line.descriptor);
}

}  // namespace

Door32Reading ReadDoor32Sys(std::string_view bytes) {
  Door32Reading reading;
  const auto lines = SplitTextLines(bytes);
  if (lines.size() < kLines) {
    reading.fault = "has " + std::to_string(lines.size()) + " lines of the 11 it needs";
    return reading;
  }
  const std::optional<int> commType = WholeNumber(LineAt(lines, 1));
  if (!commType || *commType < 0 || *commType > 2) {
    reading.fault = "comm type \"" + TrimBoth(LineAt(lines, 1)) + "\" is not 0, 1 or 2";
    return reading;
  }
  const std::optional<int> handle = WholeNumber(LineAt(lines, 2));
  if (!handle) {
    reading.fault = "handle \"" + TrimBoth(LineAt(lines, 2)) + "\" is not a number";
    return reading;
  }
  if (*commType == 1 && *handle < 0) {
    reading.fault = "handle " + std::to_string(*handle) + " is negative";
    return reading;
  }
  Door32Call& call = reading.value;
  call.line = LineOf(*commType, *handle);
  std::string name = TrimBoth(LineAt(lines, 6));
  if (name.empty()) name = TrimBoth(LineAt(lines, 7));
  if (name.empty()) name = "*";
  const bool ansi = LineNumber(lines, 10) >= 1;
  call.record = MakeDropRecord(name, ansi ? "Y" : "N", LineNumber(lines, 9), PortTextOf(call.line));
  return reading;
}

}  // namespace door
