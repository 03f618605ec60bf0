#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reading fields out of a drop file without ever reading past its data: a line
// or byte the file does not have reads as empty text or as 0.
namespace door {

// The option tails that end every port string a drop file gives.
inline constexpr std::string_view kTailN81 = "N,8,1,CS,DS,CD,PE,DT";
inline constexpr std::string_view kTailE71 = "E,7,1,CS,DS,CD,PE,DT";
inline constexpr std::string_view kLineOptions = ",CS,DS,CD,PE,DT";

// Line number (from 1) of a text drop file; empty past the end.
std::string_view LineAt(const std::vector<std::string>& lines, std::size_t number);
// The line's number, rounded to a whole number the way the board's minutes are.
long LineNumber(const std::vector<std::string>& lines, std::size_t number);

// Up to length bytes from offset; fewer (or none) when the file is shorter.
std::string_view BytesAt(std::string_view bytes, std::size_t offset, std::size_t length);
// Little-endian signed integers; missing bytes read as 0.
std::int16_t Int16At(std::string_view bytes, std::size_t offset);
std::int32_t Int32At(std::string_view bytes, std::size_t offset);

// Without leading blanks and without trailing blanks or NUL bytes, as binary
// records pad their text fields.
std::string TrimField(std::string_view text);

}  // namespace door
