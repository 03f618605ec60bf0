#include "platform/cp437_ascii.h"

#include <string_view>

namespace platform {

namespace {

// Stand-ins for bytes 0-31 (the PC's screen glyphs: faces, suits, arrows ...).
constexpr std::string_view kLow = " oo****#o#omfdd*><|!PS-|^v><L-^v";

// Stand-ins for bytes 128-255, sixteen to a line as in the code page's chart.
constexpr std::string_view kHigh =
    "CueaaaaceeeiiiAA"   // 128: accented letters
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--%%!<>"   // 160
    "###|++++++|+++++"   // 176: shades, then box drawing
    "++++-++++++++-++"   // 192
    "+++++++++++#####"   // 208: box drawing, then blocks
    "aBGpSsutFOOd8fen"   // 224: Greek letters and signs
    "=+><||/~o..vn2# ";  // 240

static_assert(kLow.size() == 32 && kHigh.size() == 128);

}  // namespace

char Cp437Ascii(unsigned char byte) {
  if (byte < 32) return kLow[byte];
  if (byte == 127) return '^';
  if (byte < 128) return static_cast<char>(byte);
  return kHigh[byte - 128];
}

}  // namespace platform
