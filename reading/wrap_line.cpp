#include "reading/wrap_line.h"

#include <cstdlib>

#include "door/text.h"

namespace reading {

namespace {

// Spreads blanks into the gaps of line until it is width long, from left to
// right; a line without any gap is left short (the padding fills it).
void Justify(std::string& line, size_t width) {
  const size_t extra = width - line.size();
  size_t step = width / (extra + 1);
  for (size_t j = 1; j <= extra; ++j) {
    size_t q = line.find(' ', j * step - 1);
    if (q == std::string::npos) {
      step = 1;
      q = line.find(' ', j - 1);
    }
    if (q == std::string::npos) return;
    line.insert(q + 1, 1, ' ');
  }
}

}  // namespace

std::string WrapLine(std::string& text, int width) {
  text = door::TrimBoth(text);
  const bool justify = width <= 0;
  const size_t size = static_cast<size_t>(std::abs(width));
  std::string line;
  if (size == 0) {
    text.clear();  // a field without columns shows nothing: the whole text is used up
    return line;
  }
  if (text.size() <= size) {
    line = std::move(text);
    text.clear();
  } else {
    const size_t blank = text.rfind(' ', size);
    if (blank == std::string::npos) {
      line = text.substr(0, size);
      text.erase(0, size);
    } else {
      line = door::TrimEnd(text.substr(0, blank));
      text.erase(0, blank + 1);
    }
    if (justify && line.size() < size) Justify(line, size);
  }
  line.resize(size, ' ');
  return line;
}

}  // namespace reading
