#pragma once

#include <string>

namespace reading {

// Takes the next display line off text (text keeps the rest) and returns it as
// exactly |width| characters. A negative width justifies every line but the last
// to both margins. A word longer than the width is broken at the width. A
// width of 0 returns nothing and takes the whole text, so loops still end.
std::string WrapLine(std::string& text, int width);

}  // namespace reading
