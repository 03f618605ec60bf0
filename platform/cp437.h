#pragma once

#include <string>
#include <string_view>

namespace platform {

// The UTF-8 form of the glyph a PC screen shows for a code-page-437 byte. Bytes
// below 32 and 127 give their screen glyphs (☺, ♥, ⌂ ...), byte 0 a blank.
std::string_view Cp437Glyph(unsigned char byte);
std::string Cp437ToUtf8(std::string_view text);

}  // namespace platform
