#include "reading/card_symbols.h"

#include <cstdint>

namespace reading {

char CardSymbolChar(int code) {
  if (code >= 0 && code < static_cast<int>(kCardSymbols.size())) return kCardSymbols[code];
  return static_cast<char>(code);
}

int CardSymbolCode(char c) {
  if (c == '>' || c == '?') return static_cast<unsigned char>(c);
  const auto at = kCardSymbols.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string PackCardText(std::string_view text) {
  std::string packed;
  std::uint32_t word = 0;  // bits gathered for the current 16-bit word
  int used = 0;
  const auto flush = [&] {
    packed.push_back(static_cast<char>(word & 0xFF));
    packed.push_back(static_cast<char>(word >> 8));
    word = 0;
    used = 0;
  };
  for (const char c : text) {
    const auto code = static_cast<std::uint32_t>(CardSymbolCode(c)) & 0x3F;
    for (int bit = 5; bit >= 0; --bit) {
      word |= ((code >> bit) & 1U) << (15 - used);
      if (++used == 16) flush();
    }
  }
  if (used > 0) flush();
  return packed;
}

}  // namespace reading
