#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Report columns built from masks, as the LIST and STATS screens use them.
namespace reading {

// The mask with its run of "#" replaced by value right-aligned in that many
// columns (blank-filled; a wider number is shown whole); other characters are
// copied as they stand.
std::string NumberThroughMask(std::string_view mask, std::int64_t value);
// The mask with its field "\" + n blanks + "\" replaced by text left-aligned in
// n + 2 columns, cut or blank-padded; other characters are copied as they stand.
std::string TextThroughMask(std::string_view mask, std::string_view text);

}  // namespace reading
