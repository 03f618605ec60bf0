// What goes on the caller's line (EncodeForCaller); the first byte picks
// UTF-8, ANSI, telnet and 7-bit ASCII. Code page 437 goes out as it is, but
// for a form feed followed by clear-screen-and-home on an ANSI line. UTF-8 goes
// out well formed: its ASCII is the text's, with a form feed as
// clear-screen-and-home alone on an ANSI line, and each byte of 128 and up is
// one character beyond ASCII, a glyph of its own. ASCII goes out 7-bit, each
// byte of 128 and up as its one-character stand-in. Without ANSI no escape
// byte is added. Telnet doubles every 255 and changes nothing else.
#include "door/caller_line.h"

#include <set>
#include <string>

#include "fuzz_check.h"
#include "platform/cp437.h"
#include "platform/cp437_ascii.h"

namespace {

constexpr std::string_view kClearAndHome = "\x1b[2J\x1b[H";

// The telnet escaping undone; false when a 255 stands alone.
bool Unescape(std::string_view bytes, std::string& plain) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    plain += bytes[i];
    if (static_cast<unsigned char>(bytes[i]) == 255) {
      if (i + 1 == bytes.size() || static_cast<unsigned char>(bytes[i + 1]) != 255) return false;
      ++i;
    }
  }
  return true;
}

// Decodes well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF)
// into its ASCII bytes and a count of the other characters; false when it is not.
bool DecodeUtf8(std::string_view bytes, std::string& ascii, std::size_t& others) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ascii += static_cast<char>(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    ++others;
    i += length;
  }
  return true;
}

// Every byte of 128 and up has a glyph of one character of its own.
bool GlyphsDistinct() {
  std::set<std::string_view> glyphs;
  for (int byte = 128; byte <= 255; ++byte) {
    const std::string_view glyph = platform::Cp437Glyph(static_cast<unsigned char>(byte));
    std::string ascii;
    std::size_t others = 0;
    if (!DecodeUtf8(glyph, ascii, others) || !ascii.empty() || others != 1) return false;
    glyphs.insert(glyph);
  }
  return glyphs.size() == 128;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool glyphsDistinct = GlyphsDistinct();
  FUZZ_CHECK(glyphsDistinct);
  if (size == 0) return 0;
  door::CallerLine line;
  line.utf8 = (data[0] & 1) != 0;
  line.telnet = (data[0] & 2) != 0;
  const bool ansi = (data[0] & 4) != 0;
  line.ascii = !line.utf8 && (data[0] & 8) != 0;
  const std::string_view text = fuzz::Bytes(data + 1, size - 1);
  const std::string sent = door::EncodeForCaller(line, ansi, text);

  std::string plain;
  if (line.telnet) {
    FUZZ_CHECK(Unescape(sent, plain));
  } else {
    plain = sent;
  }
  if (!line.utf8) {
    std::string expected;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      expected += line.ascii && byte >= 128 ? platform::Cp437Ascii(byte) : c;
      if (c == '\f' && ansi) expected += kClearAndHome;
    }
    FUZZ_CHECK(plain == expected);
    if (line.ascii) {
      for (const char c : plain) FUZZ_CHECK(static_cast<unsigned char>(c) < 128);
    }
    return 0;
  }
  FUZZ_CHECK(plain == sent);
  std::string ascii;
  std::size_t others = 0;
  FUZZ_CHECK(DecodeUtf8(plain, ascii, others));
  std::string expectedAscii;
  std::size_t high = 0;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 128) {
      ++high;
    } else if (c == '\f') {
      expectedAscii += ansi ? std::string(kClearAndHome) : std::string(1, c);
    } else {
      expectedAscii += c;
    }
  }
  FUZZ_CHECK(ascii == expectedAscii && others == high);
  return 0;
}
