#pragma once

#include <array>
#include <string>
#include <string_view>

// The six-bit alphabet of the card text file, shared by the decoder and the
// packing tool: codes 0..61 are the table's entries, codes 62 and 63 stand for
// the characters '>' and '?' whose own values they are.
namespace reading {

inline constexpr std::string_view kCardSymbols =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,'-;!012";
static_assert(kCardSymbols.size() == 62);

// The character a six-bit code stands for (code 0..63).
char CardSymbolChar(int code);
// The six-bit code of a character, or -1 when the alphabet cannot hold it.
int CardSymbolCode(char c);
// Packs a text into the stored form: six-bit codes, most significant bit first,
// in 16-bit little-endian words whose unused low bits are zero. The text must
// consist of characters the alphabet holds (checked by the caller).
std::string PackCardText(std::string_view text);

}  // namespace reading
