#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

namespace {

// Boards on Linux write the bare port number ("1", "0") where DOS boards wrote COM1.
std::string PortName(std::string_view line) {
  const std::string trimmed = TrimBoth(line);
  const bool bareNumber =
      !trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos;
  return bareNumber ? "COM" + trimmed : std::string(line);
}

}  // namespace

DropRecord ReadCallinfoBbs(std::string_view bytes) {
  const auto lines = SplitTextLines(bytes);
  const bool graphics = LineAt(lines, 6).find("COL") != std::string_view::npos;
  const bool eightBits = LineAt(lines, 27).find('8') != std::string_view::npos;
  const std::string portString = PortName(LineAt(lines, 29)) + ":" +
                                 std::string(LineAt(lines, 31)) + "," +
                                 std::string(eightBits ? kTailN81 : kTailE71);
  return MakeDropRecord(LineAt(lines, 1), graphics ? "Y" : "N", LineNumber(lines, 5), portString);
}

}  // namespace door
