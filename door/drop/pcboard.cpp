#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"
#include "door/text.h"

namespace door {

Parsed<DropRecord> ReadPcboardSys(std::string_view bytes) {
  const std::string_view portByte = BytesAt(bytes, 125, 1);
  if (portByte.empty() || portByte[0] < '0' || portByte[0] > '9') {
    return {.fault = "its port byte is not a digit"};
  }
  char port = portByte[0];
  // PCBoard writes the connection there: "Local" for the board's own keyboard,
  // a speed or a connection type such as "Telne" or "SSH" for a caller.
  if (UpperCase(TrimField(BytesAt(bytes, 18, 5))) == "LOCAL") port = '0';
  std::string portString = std::string("COM") + port + ":";
  if (port != '0') portString += TrimField(BytesAt(bytes, 13, 5)) + ",";
  const std::string_view graphics = BytesAt(bytes, 11, 1);
  const bool sevenBits = graphics == "7";
  portString += sevenBits ? kTailE71 : kTailN81;
  return {MakeDropRecord(TrimField(BytesAt(bytes, 84, 25)), sevenBits ? "N" : graphics,
                         Int16At(bytes, 109), portString)};
}

}  // namespace door
