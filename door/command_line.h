#pragma once

#include <string>

#include "door/line_handoff.h"

namespace door {

// The program's arguments: the options, each a separate word starting with
// "--", and the classic command-line text made of the other words.
struct CommandLine {
  std::string text;      // the classic text for DoorInit (see CommandLineText)
  LineHandoff line;      // --socket N or --connect HOST:PORT; PortString when neither
  bool help = false;     // --help
  bool version = false;  // --version
  bool check = false;    // --check: report what a start would do, change nothing
  bool watch = false;    // --watch [PID]: show a running door's screen
  int watchPid = 0;      // the door --watch names; 0 when none is named
  std::string fault;     // what is wrong with the options; empty when nothing
  bool operator==(const CommandLine&) const = default;
};

// --socket N: the caller is on inherited socket descriptor N (0 or more).
// --connect HOST:PORT: the door connects to that TCP port for the caller.
// --help and --version. --check, with the words a start would have.
// --watch, alone or with the process number of the door to watch.
// An option missing its value, a second line option, --watch with other
// words, or an unknown word starting with "--" is a fault.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The short usage text --help prints.
std::string UsageText();

// What --version prints.
std::string VersionText();

}  // namespace door
