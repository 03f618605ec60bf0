#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The door's configuration file: KEY=value lines, every other line ignored.
namespace door {

// Port numbers run from 1 to this; COM1= to COM99= map them to devices.
inline constexpr int kHighestPort = 99;
// The device of each port number (index n-1 for port n); empty means STDIO.
using PortDevices = std::array<std::string, kHighestPort>;

struct DoorConfig {
  std::string sysopFirst;         // SYSOPF=
  std::string sysopLast;          // SYSOPL=
  std::string doorFile;           // DOORFILE=
  std::optional<double> maxTime;  // MAXTIME= minutes
  std::optional<double> kbTime;   // KBTIME= minutes
  std::optional<double> comPort;  // COMPORT=
  std::string irq;                // IRQ=
  std::string extra;              // EXTRA=
  // COM1= to COM99=: the device of each port number, a path or STDIO; empty
  // leaves the port on the door's standard input and output.
  PortDevices comDevices;
  std::string telnet;   // TELNET= AUTO, YES or NO
  std::string charset;  // CHARSET= AUTO, CP437, UTF8 or ASCII
  std::string console;  // CONSOLE= AUTO or NO
  bool operator==(const DoorConfig&) const = default;
};

// Reads the file's text. A key counts only at the start of a line, spelled
// exactly (upper case, with the equals sign); its value is everything after
// that first equals sign, not trimmed; the last line of a key wins. Device
// paths of COM1= to COM99= lose surrounding blanks; the operator's names lose
// control bytes, as names from drop files do.
DoorConfig ParseConfig(std::string_view contents);

// A line of a configuration file that sets a key, or looks as if it meant to
// (upper-case letters and digits, then "=", from column 1).
struct ConfigKeyLine {
  int number = 0;      // 1-based line number
  std::string key;     // with its "=": "DOORFILE=", "COM3="
  std::string value;   // everything after the "=", as ParseConfig takes it
  bool known = false;  // false: the door takes the line as a comment
  bool operator==(const ConfigKeyLine&) const = default;
};
std::vector<ConfigKeyLine> ConfigKeyLines(std::string_view contents);

// The configuration file a local start uses: the first name in the directory,
// sorted by byte value, that ends in .CFG in any letter case and is a file.
// Empty when there is none.
std::string FirstConfigFile(const std::string& directory = ".");

}  // namespace door
