// Word wrapping: the first byte picks the width (-80..80; a negative width
// justifies). Every line is exactly as wide as asked, each call takes
// something off the text, and the lines hold the text's non-blank bytes, none
// lost, none added, in their order. Width 0 gives an empty line and takes
// the whole text, so that a loop over the lines ends.
#include "reading/wrap_line.h"

#include <cstdlib>
#include <string>

#include "fuzz_check.h"

namespace {

std::string NonBlank(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int width = data[0] % 161 - 80;
  std::string text(fuzz::Bytes(data + 1, size - 1));
  const std::string original = text;
  if (width == 0) {
    FUZZ_CHECK(reading::WrapLine(text, 0).empty() && text.empty());
    return 0;
  }
  std::string lines;
  do {
    const std::size_t before = text.size();
    const std::string line = reading::WrapLine(text, width);
    FUZZ_CHECK(line.size() == static_cast<std::size_t>(std::abs(width)));
    FUZZ_CHECK(text.empty() || text.size() < before);
    lines += line;
  } while (!text.empty());
  FUZZ_CHECK(NonBlank(lines) == NonBlank(original));
  return 0;
}
