#include "platform/cp437_ascii.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437Ascii, EveryByteGetsOnePrintableAsciiCharacter) {
  for (int b = 0; b < 256; ++b) {
    const char c = Cp437Ascii(static_cast<unsigned char>(b));
    EXPECT_GE(c, 32) << b;
    EXPECT_LE(c, 126) << b;
  }
  for (int b = 32; b < 127; ++b) EXPECT_EQ(Cp437Ascii(static_cast<unsigned char>(b)), b);
}

TEST(Cp437Ascii, StandIns) {
  const struct {
    unsigned char byte;
    char want;
  } cases[] = {
      {0, ' '},    {255, ' '},                             // blanks
      {0xC9, '+'}, {0xBB, '+'},                            // double corners
      {0xCD, '-'}, {0xC4, '-'},                            // horizontal lines
      {0xBA, '|'}, {0xB3, '|'},                            // vertical lines
      {0xC5, '+'}, {0xCE, '+'},                            // crossings
      {0xB0, '#'}, {0xB1, '#'}, {0xB2, '#'}, {0xDB, '#'},  // shades and block
      {0x80, 'C'}, {0x81, 'u'}, {0x82, 'e'}, {0x84, 'a'}, {0x8E, 'A'}, {0x94, 'o'},
      {0x99, 'O'}, {0x9A, 'U'}, {0xA4, 'n'}, {0xA5, 'N'}, {0x87, 'c'}, {0x90, 'E'},
      {0x86, 'a'}, {0x8F, 'A'}, {0x10, '>'}, {0x11, '<'}, {0x7F, '^'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437Ascii(c.byte), c.want) << int(c.byte);
}

}  // namespace
}  // namespace platform
