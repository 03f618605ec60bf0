#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform {
namespace {

// Number of code points in a UTF-8 text; -1 when it is malformed.
int CodePoints(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xf0 ? 4
                               : lead >= 0xe0 ? 3
                               : lead >= 0xc0 ? 2
                                              : 0;
    if (length == 0 || i + length > text.size()) return -1;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return -1;
    i += length;
  }
  return count;
}

TEST(Cp437, PrintableAsciiIsItself) {
  for (int b = 32; b < 127; ++b)
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(b)), std::string(1, static_cast<char>(b))) << b;
}

TEST(Cp437, EveryGlyphIsOneCodePointAndOnlyBlanksRepeat) {
  std::map<std::string, int> seen;
  for (int b = 0; b < 256; ++b) {
    const std::string glyph(Cp437Glyph(static_cast<unsigned char>(b)));
    EXPECT_EQ(CodePoints(glyph), 1) << b;
    const auto [it, fresh] = seen.emplace(glyph, b);
    if (!fresh) {
      EXPECT_TRUE(it->second == 0 && b == 32) << b << " repeats " << it->second;
    }
  }
}

TEST(Cp437, TextConversion) {
  EXPECT_EQ(Cp437ToUtf8("Why? \x01\xc9\xcd\xbb\xdb"),
            "Why? \xe2\x98\xba\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x96\x88");
}

}  // namespace
}  // namespace platform
