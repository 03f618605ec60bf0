#pragma once

#include <string>
#include <string_view>

#include "door/drop/record.h"
#include "door/line_handoff.h"
#include "door/parsed.h"

namespace door {

// What a sound DOOR32.SYS says: the caller's record and where the caller's line is.
struct Door32Call {
  DropRecord record;
  LineHandoff line;
  bool operator==(const Door32Call&) const = default;
};
// The call a DOOR32.SYS describes, or what is wrong with the file.
using Door32Reading = Parsed<Door32Call>;

// Reads DOOR32.SYS: 1 comm type (0 standard I/O, 1 serial, 2 telnet), 2 the
// handle, 3 speed, 4 board name, 5 user record, 6 real name, 7 alias,
// 8 security level, 9 minutes left, 10 emulation (1 and up take ANSI),
// 11 node. All eleven lines must be there; the comm type must be 0, 1 or 2 and
// the handle a whole number, not negative for type 1. Type 2 with a negative
// handle is standard I/O, as several Linux boards write it. The name is the
// real name, else the alias, else "*" (asked).
Door32Reading ReadDoor32Sys(std::string_view bytes);

}  // namespace door
