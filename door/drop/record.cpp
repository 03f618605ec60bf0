#include "door/drop/record.h"

#include <algorithm>
#include <limits>

#include "door/port_string.h"
#include "door/text.h"

namespace door {

std::string FitWidth(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, std::min(text.size(), width)));
  field.resize(width, ' ');
  return field;
}

std::string PrintableName(std::string_view name) {
  std::string printable;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) printable += c;
  }
  return printable;
}

DropRecord MakeDropRecord(std::string_view name, std::string_view graphics, long minutes,
                          std::string_view portSpec) {
  DropRecord record;
  record.DropName = FitWidth(UpperCase(PrintableName(name)), DropRecord::kNameWidth);
  record.DropGraphics = graphics.empty() ? ' ' : graphics.front();
  constexpr long kLowest = std::numeric_limits<std::int16_t>::min();
  constexpr long kHighest = std::numeric_limits<std::int16_t>::max();
  record.DropMinutes = static_cast<std::int16_t>(std::clamp(minutes, kLowest, kHighest));
  const bool local = IsLocalPort(portSpec);
  record.DropPortSpec = FitWidth(local ? "LOCAL" : portSpec, DropRecord::kPortSpecWidth);
  return record;
}

}  // namespace door
