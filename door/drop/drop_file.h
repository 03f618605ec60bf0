#pragma once

#include <cstdint>
#include <string_view>

#include "door/drop/record.h"
#include "door/parsed.h"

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

// The format's reader applied to the file's contents: the caller's record, or
// what is wrong with the file. A classic format's fault means its port has to
// be examined directly instead; a DOOR32.SYS's or a BBSDEV.DRP's is a file the
// door refuses (their own readers also give the caller's line). A BBSDEV.DRP
// is read as at nowUnixSeconds (seconds since 1970 in UTC), the moment its
// logoff time is counted from.
Parsed<DropRecord> ReadDropFile(DropFormat format, std::string_view bytes,
                                std::int64_t nowUnixSeconds = 0);

}  // namespace door
