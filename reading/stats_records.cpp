#include "reading/stats_records.h"

namespace reading {

std::int32_t ReadInt32(const unsigned char* bytes) {
  const std::uint32_t value =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(value);
}

void WriteInt32(unsigned char* bytes, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void PlayerRecord::setName(std::string_view name) {
  for (int i = 0; i < kNameSize; ++i) {
    bytes[i] = static_cast<unsigned char>(i < static_cast<int>(name.size()) ? name[i] : ' ');
  }
}

}  // namespace reading
