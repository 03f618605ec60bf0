#pragma once

#include <string>
#include <string_view>

namespace door {

// How the door was started, from its command line.
struct StartChoice {
  enum class Kind { Local, Help, ConfigFile };
  Kind kind = Kind::Local;
  std::string startMode;   // "", "LOCAL" or "NONE" for local starts
  std::string configName;  // the configuration file named on the command line, as written
  bool operator==(const StartChoice&) const = default;
};

// The whole text is compared upper-cased: empty, LOCAL and NONE start locally,
// ? shows the help first, anything else (trailing blanks included) names the
// configuration file.
StartChoice ChooseStartMode(std::string_view commandLine);

// The command-line text as a board passes it: the program's arguments joined
// with blanks, leading blanks removed, trailing blanks kept.
std::string CommandLineText(int argc, const char* const* argv);

}  // namespace door
