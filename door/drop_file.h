#pragma once

#include <optional>
#include <string_view>

#include "door/drop_record.h"
#include "door/session.h"

namespace door {

enum class DropFormat {
  PcboardSys,
  DorinfoDef,
  CallinfoBbs,
  DoorSys,
  ChainTxt,
  UbbsSys,
  SfdoorsDat,
  Direct
};

// The board format a drop-file name stands for, by the first of the format
// names it contains (upper-cased, a directory allowed); Direct when none.
DropFormat DropFormatOf(std::string_view name);

// The format's reader applied to the file's contents; nullopt when the port
// has to be examined directly instead.
std::optional<DropRecord> ReadDropFile(DropFormat format, std::string_view bytes);

// Who the caller is, from the drop file the configuration names ("DIRECT" in
// any case: from the port itself). The file is opened as written (or as DOS
// would find it); only the format is recognised from the upper-cased name. A
// missing file is error 2; a file that cannot be opened ten times is error 1.
DropRecord DoorInfo(DoorState& door, std::string_view name);

// No drop file: the caller on port ComPort, when it has carrier, gets the
// port's own settings, an ANSI probe, the name prompt and 30 minutes; without
// carrier ComPort becomes 0 and the start is local.
DropRecord DirectHandling(DoorState& door);

}  // namespace door
