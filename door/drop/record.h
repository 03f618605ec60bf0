#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// What a board's drop file tells the door about the caller. Text fields are
// filled from the left, blank-padded on the right and cut at their width.
struct DropRecord {
  static constexpr std::size_t kNameWidth = 30;
  static constexpr std::size_t kPortSpecWidth = 33;

  std::string DropName = std::string(kNameWidth, ' ');  // upper case; "*" when no name is known
  char DropGraphics = ' ';                              // 'Y' when the caller takes ANSI
  std::int16_t DropMinutes = 0;
  std::string DropPortSpec = std::string(kPortSpecWidth, ' ');  // COMn:speed,..., or LOCAL

  bool operator==(const DropRecord&) const = default;
};

// Builds a record the way every format ends: the name upper-cased without
// control bytes, a line port string that mentions COM0 replaced by LOCAL,
// every text fitted to its width, the minutes clamped into 16 bits.
DropRecord MakeDropRecord(std::string_view name, std::string_view graphics, long minutes,
                          std::string_view portSpec);

// A name without control bytes (0-31 and DEL): a name is text, and these would
// act on the terminals and files it is later written to.
std::string PrintableName(std::string_view name);

// Text left-aligned in a field: cut or blank-padded to width.
std::string FitWidth(std::string_view text, std::size_t width);

}  // namespace door
