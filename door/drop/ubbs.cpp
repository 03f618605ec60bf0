#include <algorithm>
#include <string>

#include "door/drop/fields.h"
#include "door/drop/formats.h"

namespace door {

DropRecord ReadUbbsSys(std::string_view bytes) {
  const std::int32_t speed = std::max(Int32At(bytes, 0), Int32At(bytes, 4));
  const bool eightBits = Int16At(bytes, 8) != 0;
  const bool graphics = Int16At(bytes, 33) != 0;
  const bool local = Int16At(bytes, 39) != 0;
  const long port = local ? 0 : Int16At(bytes, 1654) + 1L;
  const std::string portString = "COM" + std::to_string(port) + ":" + std::to_string(speed) + "," +
                                 std::string(eightBits ? kTailN81 : kTailE71);
  return MakeDropRecord(TrimField(BytesAt(bytes, 1656, 26)), graphics ? "Y" : "N",
                        Int16At(bytes, 1682), portString);
}

}  // namespace door
