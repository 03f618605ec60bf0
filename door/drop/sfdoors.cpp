#include <cmath>
#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

namespace {

// Spitfire writes the ANSI flag as a number; boards on Linux write TRUE or FALSE.
bool GraphicsFlag(std::string_view line) {
  const std::string word = UpperCase(TrimBoth(line));
  if (word == "TRUE") return true;
  if (word == "FALSE") return false;
  return ReadNumber(line) != 0;
}

}  // namespace

DropRecord ReadSfdoorsDat(std::string_view bytes) {
  const auto lines = SplitTextLines(bytes);
  const std::string speed(LineAt(lines, 5));
  const std::string port =
      TrimBoth(speed) == "0" ? std::string("0") : std::string(LineAt(lines, 6));
  const std::string portString = "COM" + port + ":" + speed + "," + std::string(kTailN81);
  const double minutes = std::trunc(ReadNumber(LineAt(lines, 7)));
  return MakeDropRecord(LineAt(lines, 2), GraphicsFlag(LineAt(lines, 10)) ? "Y" : "N",
                        RoundHalfEven(minutes), portString);
}

}  // namespace door
