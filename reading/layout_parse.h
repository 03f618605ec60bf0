#pragma once

#include <string>
#include <string_view>

#include "door/parsed.h"
#include "reading/layout_definition.h"

namespace reading {

// The layout a layout file's contents hold, or what is wrong with the file: too
// few lines for its count, or a count that is no positive number.
door::Parsed<LayoutDefinition> ParseLayout(std::string_view contents);
// The fewest positions the deal of a layout (1-5) walks through.
int PositionsNeeded(int layoutNumber);

}  // namespace reading
