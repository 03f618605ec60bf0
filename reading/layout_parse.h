#pragma once

#include <string>
#include <string_view>

#include "reading/layout_file.h"

namespace reading {

// Fills layout from the contents of a layout file. Returns what is wrong with the
// file (empty when nothing): too few lines for its count, or a count that is no
// positive number.
std::string ParseLayout(std::string_view contents, LayoutDefinition& layout);
// The fewest positions the deal of a layout (1-5) walks through.
int PositionsNeeded(int layoutNumber);

}  // namespace reading
