#pragma once

#include <string_view>

#include "door/door_state.h"
#include "door/drop/record.h"

// The start-up steps that find out who the caller is: the drop file read,
// checked and reported, or the port examined directly.
namespace door {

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
