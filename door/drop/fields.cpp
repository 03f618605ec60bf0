#include "door/drop/fields.h"

#include "door/text.h"

namespace door {

std::string_view LineAt(const std::vector<std::string>& lines, std::size_t number) {
  if (number == 0 || number > lines.size()) return {};
  return lines[number - 1];
}

long LineNumber(const std::vector<std::string>& lines, std::size_t number) {
  return RoundHalfEven(ReadNumber(LineAt(lines, number)));
}

std::string_view BytesAt(std::string_view bytes, std::size_t offset, std::size_t length) {
  if (offset >= bytes.size()) return {};
  return bytes.substr(offset, length);
}

namespace {

std::uint32_t UnsignedAt(std::string_view bytes, std::size_t offset, std::size_t width) {
  const std::string_view field = BytesAt(bytes, offset, width);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(field[i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::int16_t Int16At(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(UnsignedAt(bytes, offset, 2)));
}

std::int32_t Int32At(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int32_t>(UnsignedAt(bytes, offset, 4));
}

std::string TrimField(std::string_view text) {
  const auto last = text.find_last_not_of(std::string_view(" \0", 2));
  if (last == std::string_view::npos) return {};
  return TrimBoth(text.substr(0, last + 1));
}

}  // namespace door
