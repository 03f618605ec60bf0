#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "door/door_state.h"
#include "door/drop/record.h"

namespace door {

enum class DropFormat {
  PcboardSys,
  DorinfoDef,
  CallinfoBbs,
  DoorSys,
  ChainTxt,
  UbbsSys,
  SfdoorsDat,
  Door32Sys,
  BbsdevDrp,
  Direct
};

// The board format a drop-file name stands for, by the first of the format
// names it contains (upper-cased, a directory allowed); Direct when none.
DropFormat DropFormatOf(std::string_view name);

// The format's reader applied to the file's contents; nullopt when the port
// has to be examined directly instead, and for a DOOR32.SYS that is unsound
// (DoorInfo reads that one through ReadDoor32Sys, for its line and its fault).
// A BBSDEV.DRP is read as at nowUnixSeconds (seconds since 1970 in UTC), the
// moment its logoff time is counted from; nullopt when it is unsound.
std::optional<DropRecord> ReadDropFile(DropFormat format, std::string_view bytes,
                                       std::int64_t nowUnixSeconds = 0);

// Who the caller is, from the drop file the configuration names ("DIRECT" in
// any case: from the port itself). The file is opened as written (or as DOS
// would find it); only the format is recognised from the upper-cased name. A
// missing file is error 2; a file that cannot be opened ten times is error 1.
// A DOOR32.SYS also names the caller's line (door.lineHandoff, unless the
// command line named one); an unsound one is error 2 naming the file. So does
// a BBSDEV.DRP, which also names the terminal's character set.
DropRecord DoorInfo(DoorState& door, std::string_view name);

// The BBSDEV.DRP at path (the board names it in BBSDEV_DRP), whatever the
// file is called; read as DoorInfo reads one named BBSDEV.DRP: a missing file
// is error 2, and so is an unsound one, naming the file, the line and why.
DropRecord BbsdevInfo(DoorState& door, std::string_view path);

// No drop file: the caller on port ComPort, when it has carrier, gets the
// port's own settings, an ANSI probe, the name prompt and 30 minutes; without
// carrier ComPort becomes 0 and the start is local. A caller handed over on
// the command line is on that line: it is opened (and kept open) for the probe.
DropRecord DirectHandling(DoorState& door);

}  // namespace door
