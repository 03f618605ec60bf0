#include "door/command_line.h"

#include <optional>
#include <string_view>
#include <vector>

#include "door/start_mode.h"

namespace door {

namespace {

// A descriptor number: digits only, within the int range.
std::optional<int> DescriptorNumber(std::string_view word) {
  if (word.empty() || word.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Takes an option's value; the fault when it is missing.
const char* ValueOf(int argc, const char* const* argv, int& i, CommandLine& line) {
  if (i + 1 >= argc) {
    line.fault = std::string(argv[i]) + " needs a value";
    return nullptr;
  }
  return argv[++i];
}

void TakeLine(CommandLine& line, LineHandoff handoff) {
  if (line.line.kind != LineHandoff::Kind::PortString) {
    line.fault = "--socket and --connect name the caller's line once";
    return;
  }
  handoff.fromCommandLine = true;
  line.line = handoff;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  std::vector<const char*> rest{argc > 0 ? argv[0] : ""};
  for (int i = 1; i < argc && line.fault.empty(); ++i) {
    const std::string_view word = argv[i];
    if (!word.starts_with("--")) {
      rest.push_back(argv[i]);
    } else if (word == "--help") {
      line.help = true;
    } else if (word == "--version") {
      line.version = true;
    } else if (word == "--check") {
      line.check = true;
    } else if (word == "--watch") {
      line.watch = true;
      if (i + 1 < argc) {
        if (const std::optional<int> pid = DescriptorNumber(argv[i + 1]); pid && *pid > 0) {
          line.watchPid = *pid;
          ++i;
        }
      }
    } else if (word == "--socket") {
      const char* value = ValueOf(argc, argv, i, line);
      if (!value) break;
      const std::optional<int> fd = DescriptorNumber(value);
      if (!fd) {
        line.fault = "--socket " + std::string(value) + " is not a descriptor number";
        break;
      }
      TakeLine(line, {LineHandoff::Kind::Socket, *fd, {}, "--socket " + std::string(value)});
    } else if (word == "--connect") {
      const char* value = ValueOf(argc, argv, i, line);
      if (!value) break;
      TakeLine(line, {LineHandoff::Kind::Connect, -1, value, "--connect " + std::string(value)});
    } else {
      line.fault = "unknown option " + std::string(word);
    }
  }
  line.text = CommandLineText(static_cast<int>(rest.size()), rest.data());
  if (line.fault.empty() && line.watch &&
      (line.check || rest.size() > 1 || line.line.kind != LineHandoff::Kind::PortString)) {
    line.fault = "--watch takes nothing but the number of the door to watch";
  }
  return line;
}

std::string UsageText() {
  return "Usage: veilcard [CONFIG.CFG | LOCAL | NONE | ?] [--socket N | --connect HOST:PORT]\n"
         "       veilcard --check [CONFIG.CFG] [--socket N | --connect HOST:PORT]\n"
         "       veilcard --watch [PID]\n"
         "\n"
         "  CONFIG.CFG          the configuration file; the board's drop file is named in it\n"
         "  LOCAL, NONE, ?      a local session at the keyboard (NONE: as the operator,\n"
         "                      ?: the help screen first); no word: the same as LOCAL\n"
         "  --socket N          the caller is on the inherited socket descriptor N\n"
         "  --connect HOST:PORT the door connects to the board's port for the caller\n"
         "  --check             say what the door would do when started with the other\n"
         "                      words here, and what would stop it; changes nothing\n"
         "                      (exit 0: it would serve the caller, 1: it would not)\n"
         "  --watch [PID]       list the doors running in this directory on this machine\n"
         "                      and show one's screen live (q or Ctrl-C leaves it)\n"
         "  --help              this text\n"
         "  --version           the version\n"
         "\n"
         "Exit codes: 0 normal end, 1 a file or the line could not be opened, or a bad\n"
         "option, 2 drop file missing or unsound, 3 time or idle limit, 4 configuration\n"
         "file missing, 5 help file missing, 7 carrier lost or hang-up signal, 8 display\n"
         "file missing, 9 data file missing or damaged, 10 statistics file not writable,\n"
         "11 a fault the door did not expect (the message names it).\n";
}

std::string VersionText() {
  return "Veilcard 1.1\n";
}

}  // namespace door
