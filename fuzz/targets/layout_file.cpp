// The layout file: a file that reads has 1 to 77 positions, one picture line
// per position plus the signifier's and two card pictures per position; a file
// that does not read is reported with no layout.
#include "fuzz_check.h"
#include "reading/layout_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = reading::ParseLayout(fuzz::Bytes(data, size));
  const reading::LayoutDefinition& layout = parsed.value;
  if (!parsed.ok()) {
    FUZZ_CHECK(!parsed.fault.empty() && layout.title.empty() && layout.positionCount == 0);
    return 0;
  }
  const int n = layout.positionCount;
  FUZZ_CHECK(n >= 1 && n <= 77);
  FUZZ_CHECK(layout.pictureLines.size() == static_cast<std::size_t>(n) + 1);
  FUZZ_CHECK(layout.cardPictures.size() == static_cast<std::size_t>(n) + 1);
  for (const std::string& line : layout.pictureLines) {
    FUZZ_CHECK(line.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string::npos);
  }
  return 0;
}
