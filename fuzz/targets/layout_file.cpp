// The layout file: a file that reads has 1 to 77 positions, one picture line
// per position plus the signifier's and two card pictures per position; a file
// that does not read is reported and leaves the layout as it was.
#include "fuzz_check.h"
#include "reading/layout_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reading::LayoutDefinition layout;
  layout.title = "untouched";
  const std::string fault = reading::ParseLayout(fuzz::Bytes(data, size), layout);
  if (!fault.empty()) {
    FUZZ_CHECK(layout.title == "untouched" && layout.positionCount == 0);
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
