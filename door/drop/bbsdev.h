#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/charset.h"
#include "door/drop/record.h"
#include "door/line_handoff.h"
#include "door/parsed.h"

namespace door {

// What a sound BBSDEV.DRP says: the caller's record, where the caller's line
// is (a PortString handoff for a local session) and the terminal's character set.
struct BbsdevCall {
  DropRecord record;
  LineHandoff line;
  Charset charset = Charset::kAscii;
  bool operator==(const BbsdevCall&) const = default;
};
// The call a BBSDEV.DRP describes, or what is wrong with it ("line 8: ...").
using BbsdevReading = Parsed<BbsdevCall>;

// Reads BBSDEV.DRP: UTF-8 without a byte-order mark, lines ended by CR LF or
// LF (a bare CR is refused), at least the 19 lines of version 1.0 (a later 1.x
// may add more, which are ignored; any other major version is refused):
//  1 version, 2 communications type (local, stdio, socket; serial with a
//  descriptor the board opened; winserial, uart and fossil cannot be served),
//  3 its parameters (socket and serial: the descriptor; empty otherwise),
//  4 the user's alias (the caller's name), 5 user key, 6-7 screen width and
//  height (1-65535), 8 ANSI Y/N, 9 RIP Y/N, 10 CTerm version, 11 logoff time
//  YYYY-MM-DDTHH:MM:SSZ in UTC or empty for none, 12 the terminal's character
//  set (an IANA name), 13 language, 14 board software, 15 board name,
//  16 sysop's alias, 17 access level (a number, sysop or cosysop), 18 node
//  number, 19 local display Y/N.
// The minutes left run from nowUnixSeconds (seconds since 1970 in UTC) to the
// logoff time, whole minutes only; a deadline already passed leaves none.
BbsdevReading ReadBbsdevDrp(std::string_view bytes, std::int64_t nowUnixSeconds);

// Seconds since 1970 of a UTC time written YYYY-MM-DDTHH:MM:SSZ; nullopt for
// any other text or an impossible date or time.
std::optional<std::int64_t> UtcSecondsOf(std::string_view text);

}  // namespace door
