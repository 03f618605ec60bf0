#pragma once

#include <string_view>

#include "door/drop/record.h"
#include "door/parsed.h"

// One reader per board format: the drop file's whole contents in, the caller's
// record out. Each is a pure function; a file that ends early reads its missing
// text as empty and its missing numbers as 0.
namespace door {

// Binary. A fault when the port byte is not a digit: the port is then examined
// directly.
Parsed<DropRecord> ReadPcboardSys(std::string_view bytes);
DropRecord ReadDorinfoDef(std::string_view bytes);
DropRecord ReadCallinfoBbs(std::string_view bytes);
DropRecord ReadDoorSys(std::string_view bytes);
DropRecord ReadChainTxt(std::string_view bytes);
// Binary.
DropRecord ReadUbbsSys(std::string_view bytes);
DropRecord ReadSfdoorsDat(std::string_view bytes);

}  // namespace door
