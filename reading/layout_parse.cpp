#include "reading/layout_parse.h"

#include <cmath>
#include <vector>

#include "door/text.h"
#include "reading/card_texts.h"

namespace reading {

namespace {

// At most the whole deck but one card, the signifier, can be on the table.
constexpr int kMostPositions = kCardCount - 1;

}  // namespace

int PositionsNeeded(int layoutNumber) {
  switch (layoutNumber) {
    case 2:
      return 21;
    case 4:
      return 13;
    default:
      return 1;
  }
}

door::Parsed<LayoutDefinition> ParseLayout(std::string_view contents) {
  const std::vector<std::string> lines = door::SplitTextLines(contents);
  if (lines.size() < 6) {
    return {.fault = "it holds " + std::to_string(lines.size()) +
                     " lines, fewer than the 6 of its heading"};
  }
  const double count = door::ReadNumber(lines[4]);
  if (count < 1 || count > kMostPositions || count != std::floor(count)) {
    return {.fault = "its position count \"" + lines[4] + "\" is not a whole number from 1 to " +
                     std::to_string(kMostPositions)};
  }
  const int n = static_cast<int>(count);
  const size_t needed = 3 * static_cast<size_t>(n) + 6;
  if (lines.size() < needed) {
    return {.fault = "it holds " + std::to_string(lines.size()) + " of the " +
                     std::to_string(needed) + " lines its " + std::to_string(n) +
                     " positions need"};
  }
  door::Parsed<LayoutDefinition> parsed;
  LayoutDefinition& layout = parsed.value;
  layout.title = lines[0];
  layout.gridPrefix = lines[1];
  layout.highlightPrefix = lines[2];
  layout.placedPrefix = lines[3];
  layout.positionCount = n;
  layout.pictureLines.assign(lines.begin() + 5, lines.begin() + 6 + n);
  layout.cardPictures.resize(n + 1);
  for (int i = 1; i <= n; ++i) {
    layout.cardPictures[i][1] = lines[6 + n + 2 * (i - 1)];
    layout.cardPictures[i][2] = lines[6 + n + 2 * (i - 1) + 1];
  }
  return parsed;
}

}  // namespace reading
