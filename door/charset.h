#pragma once

#include <string_view>

// The character sets a caller's terminal may take, and how their names read.
namespace door {

enum class Charset { kCp437, kUtf8, kAscii, kAuto };  // CHARSET=

// A CHARSET= value, in any letter case with blanks around: CP437, UTF8 (or
// UTF-8), ASCII or AUTO; anything else (and nothing) is AUTO.
Charset CharsetOf(std::string_view value);

// A character-set name as a drop file gives it (IANA names and their aliases,
// in any letter case): UTF-8, IBM437 or US-ASCII; any other name is ASCII, the
// one set every terminal shows cleanly.
Charset CharsetOfIanaName(std::string_view name);

}  // namespace door
