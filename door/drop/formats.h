#pragma once

#include <optional>
#include <string_view>

#include "door/drop/record.h"

// One reader per board format: the drop file's whole contents in, the caller's
// record out. Each is a pure function; a file that ends early reads its missing
// text as empty and its missing numbers as 0.
namespace door {

// Binary. nullopt when the port byte is not a digit: the port is then examined
// directly.
std::optional<DropRecord> ReadPcboardSys(std::string_view bytes);
DropRecord ReadDorinfoDef(std::string_view bytes);
DropRecord ReadCallinfoBbs(std::string_view bytes);
DropRecord ReadDoorSys(std::string_view bytes);
DropRecord ReadChainTxt(std::string_view bytes);
// Binary.
DropRecord ReadUbbsSys(std::string_view bytes);
DropRecord ReadSfdoorsDat(std::string_view bytes);

}  // namespace door
