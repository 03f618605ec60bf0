#include <cmath>
#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

DropRecord ReadChainTxt(std::string_view bytes) {
  const auto lines = SplitTextLines(bytes);
  const std::string speed(LineAt(lines, 20));
  // WWIV writes KB as the speed of a caller at the board's own keyboard.
  const std::string port =
      TrimBoth(speed) == "KB" ? std::string("0") : std::string(LineAt(lines, 21));
  const bool eightBits = ReadNumber(LineAt(lines, 30)) == 8;
  const std::string portString =
      "COM" + port + ":" + speed + "," + std::string(eightBits ? kTailN81 : kTailE71);
  const bool graphics = ReadNumber(LineAt(lines, 14)) != 0;
  const double minutes = std::trunc(ReadNumber(LineAt(lines, 16)) / 60);
  return MakeDropRecord(LineAt(lines, 2), graphics ? "Y" : "N", RoundHalfEven(minutes), portString);
}

}  // namespace door
