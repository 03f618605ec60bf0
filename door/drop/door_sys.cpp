#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

namespace {

// A locked speed on line 5 (Y for 19200, or a number) wins over a lower line speed.
std::string LineSpeed(std::string_view speed, std::string_view locked) {
  const std::string lockedText = TrimBoth(locked);
  std::string result(speed);
  if (lockedText == "Y") result = "19200";
  if (ReadNumber(lockedText) > ReadNumber(result)) result = lockedText;
  return result;
}

}  // namespace

DropRecord ReadDoorSys(std::string_view bytes) {
  const auto lines = SplitTextLines(bytes);
  std::string port(LineAt(lines, 1));
  if (port.find(':') == std::string::npos) port += ':';
  const bool eightBits = ReadNumber(LineAt(lines, 3)) == 8;
  const std::string portString = port + LineSpeed(LineAt(lines, 2), LineAt(lines, 5)) + "," +
                                 std::string(eightBits ? kTailN81 : kTailE71);
  const bool graphics = LineAt(lines, 20) == "GR";
  return MakeDropRecord(LineAt(lines, 10), graphics ? "Y" : "N", LineNumber(lines, 19), portString);
}

}  // namespace door
