#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

namespace {

std::string WithoutBaud(std::string_view text) {
  constexpr std::string_view kBaud = " BAUD";
  std::string out(text);
  for (auto at = out.find(kBaud); at != std::string::npos; at = out.find(kBaud, at)) {
    out.erase(at, kBaud.size());
  }
  return out;
}

}  // namespace

DropRecord ReadDorinfoDef(std::string_view bytes) {
  const auto lines = SplitTextLines(bytes);
  const std::string portString = std::string(LineAt(lines, 4)) + ":" +
                                 WithoutBaud(LineAt(lines, 5)) + std::string(kLineOptions);
  const std::string name = std::string(LineAt(lines, 7)) + " " + std::string(LineAt(lines, 8));
  const bool graphics = ReadNumber(LineAt(lines, 10)) != 0;
  return MakeDropRecord(name, graphics ? "Y" : "N", LineNumber(lines, 12), portString);
}

}  // namespace door
