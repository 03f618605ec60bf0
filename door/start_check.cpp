#include "door/start_check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "door/caller_line.h"
#include "door/config_file.h"
#include "door/connect_address.h"
#include "door/door_init.h"
#include "door/drop/bbsdev.h"
#include "door/drop/door32.h"
#include "door/drop/drop_file.h"
#include "door/file_names.h"
#include "door/port_string.h"
#include "door/start_mode.h"
#include "door/start_values.h"
#include "door/text.h"

namespace door {

namespace {

using platform::DescriptorFacts;
using platform::PathFacts;
using platform::SystemProbe;

// What the configuration and drop file say about the caller's line.
struct CallerPlan {
  LineHandoff handoff;
  std::string portSpec;
  int comPort = 0;
  bool local = false;  // the drop file names a local logon
  bool direct = false;
  bool known = true;                   // false when the drop file could not be read
  std::optional<Charset> dropCharset;  // the terminal's set a BBSDEV.DRP names
};

std::string ReadFailure(SystemProbe& probe, const std::string& path,
                        const platform::FileFault& fault) {
  const PathFacts facts = probe.Examine(path);
  std::string text = "cannot be read: " + fault.reason;
  if (facts.kind != PathFacts::Kind::Missing) text += " (" + OwnerText(facts) + ")";
  return text;
}

// Reads a file the start needs; a problem when it cannot be read.
std::optional<std::string> ReadNeeded(SystemProbe& probe, const std::string& name, int exitCode,
                                      CheckReport& report) {
  platform::FileFault fault;
  const std::string path = FindFile(name);
  auto bytes = probe.Read(path, fault);
  if (!bytes) {
    report.Problem(name,
                   ReadFailure(probe, path, fault) + "; the door would end with code " +
                       std::to_string(exitCode),
                   "make it a file user " + probe.UserName() + " may read");
  }
  return bytes;
}

std::string ShownValue(const std::string& value) {
  return value.empty() ? "(empty)" : value;
}

void NoteConfigKeys(const std::string& name, std::string_view contents, CheckReport& report) {
  for (const ConfigKeyLine& line : ConfigKeyLines(contents)) {
    const std::string where = name + " line " + std::to_string(line.number);
    if (line.known) {
      report.Note(where, line.key + ShownValue(line.value));
    } else {
      report.Note(where, line.key + " is not a key the door knows: the line is a comment");
    }
  }
}

// A setting whose value the door does not know falls back to its default.
void NoteChoice(std::string_view key, const std::string& value,
                std::initializer_list<std::string_view> known, std::string_view fallback,
                CheckReport& report) {
  const std::string upper = UpperCase(TrimBoth(value));
  if (upper.empty()) return;
  for (const std::string_view choice : known) {
    if (upper == choice) return;
  }
  report.Note(key, "\"" + value + "\" is not one of its values: taken as " + std::string(fallback));
}

std::optional<DoorConfig> CheckConfig(SystemProbe& probe, const StartChoice& start, bool localStart,
                                      CheckReport& report) {
  const bool named = start.kind == StartChoice::Kind::ConfigFile && !localStart;
  const std::string name = named ? start.configName : FirstConfigFile();
  if (name.empty() || !FileExists(name)) {
    report.Problem(name.empty() ? "*.CFG" : name,
                   "the configuration file is missing; the door would end with code 4",
                   named ? "name the configuration file as it is spelled, with its directory"
                         : "copy VEILCARD.CFG from the sample door directory here");
    return std::nullopt;
  }
  const auto contents = ReadNeeded(probe, name, 1, report);
  if (!contents) return std::nullopt;
  report.Note(name, "the configuration file (" + FindFile(name) + ")");
  NoteConfigKeys(name, *contents, report);
  const DoorConfig config = ParseConfig(*contents);
  NoteChoice("TELNET=", config.telnet, {"AUTO", "YES", "NO"}, "AUTO", report);
  NoteChoice("CHARSET=", config.charset, {"AUTO", "CP437", "UTF8", "UTF-8", "ASCII"}, "AUTO",
             report);
  NoteChoice("CONSOLE=", config.console, {"AUTO", "NO"}, "AUTO", report);
  if (config.comPort && *config.comPort != 0 && ApplyConfig(config, 0).comPort == 0)
    report.Note("COMPORT=", "not a port number from 1 to 99: ignored");
  return config;
}

std::string_view DropFormatName(DropFormat format) {
  switch (format) {
    case DropFormat::PcboardSys:
      return "PCBOARD.SYS";
    case DropFormat::DorinfoDef:
      return "DORINFOn.DEF";
    case DropFormat::CallinfoBbs:
      return "CALLINFO.BBS";
    case DropFormat::DoorSys:
      return "DOOR.SYS";
    case DropFormat::ChainTxt:
      return "CHAIN.TXT";
    case DropFormat::UbbsSys:
      return "UBBS.SYS";
    case DropFormat::SfdoorsDat:
      return "SFDOORS.DAT";
    case DropFormat::Door32Sys:
      return "DOOR32.SYS";
    case DropFormat::BbsdevDrp:
      return "BBSDEV.DRP";
    case DropFormat::Direct:
      break;
  }
  return "DIRECT";
}

std::string MinutesText(std::int32_t seconds) {
  return std::to_string(seconds / 60) + " minutes";
}

// The caller's record from the drop file, and the line it names.
void NoteDropValues(const std::string& name, const DropValues& values, CheckReport& report) {
  if (values.local) {
    report.Note(name, "a local logon: the caller sits at the board's keyboard; no line is opened");
    return;
  }
  report.Note(name, values.askName ? "no caller's name: the caller is asked for it"
                                   : "caller " + values.callerName);
  report.Note(name, MinutesText(values.times.timeLeft) + " for the call, ANSI " +
                        (values.ansi ? "on" : "off") + ", port " + ShownValue(values.portSpec));
}

// The drop file and why it is the one: BBSDEV_DRP in the environment wins over
// DOORFILE=, read as a BBSDEV.DRP whatever its name.
CallerPlan CheckDropFile(SystemProbe& probe, const std::string& name, bool fromEnvironment,
                         const DoorConfig& config, const LineHandoff& handoff,
                         CheckReport& report) {
  CallerPlan plan;
  plan.handoff = handoff;
  plan.comPort = ApplyConfig(config, 0).comPort;
  if (UpperCase(name) == "DIRECT") {
    plan.direct = true;
    report.Note("drop file",
                std::string(config.doorFile.empty()
                                ? "none (no DOORFILE=, and the caller is handed over on the "
                                  "command line)"
                                : "none (DOORFILE=DIRECT)") +
                    ": the caller is probed for ANSI and asked the name; 30 minutes");
    return plan;
  }
  const std::string namedBy =
      fromEnvironment ? "BBSDEV_DRP in the environment (it wins over DOORFILE=)" : "DOORFILE=";
  if (!FileExists(name)) {
    report.Problem(
        name, "the drop file named by " + namedBy + " is missing; the door would end with code 2",
        "have the board write it before it starts the door, and name it with its "
        "directory");
    plan.known = false;
    return plan;
  }
  const DropFormat format = fromEnvironment ? DropFormat::BbsdevDrp : DropFormatOf(name);
  if (format == DropFormat::Direct) {
    plan.direct = true;
    report.Note(name, "not a drop-file name the door knows: the port is examined as DIRECT does");
    return plan;
  }
  const auto bytes = ReadNeeded(probe, name, 1, report);
  if (!bytes) {
    plan.known = false;
    return plan;
  }
  std::optional<DropRecord> record;
  if (format == DropFormat::Door32Sys) {
    Door32Reading reading = ReadDoor32Sys(*bytes);
    if (!reading.ok()) {
      report.Problem(name, reading.fault + "; the door would end with code 2",
                     "the board must write all eleven lines of DOOR32.SYS");
      plan.known = false;
      return plan;
    }
    if (!handoff.fromCommandLine) {
      plan.handoff = reading.value.line;
      plan.handoff.origin = name + " " + plan.handoff.origin;
    }
    record = reading.value.record;
  } else if (format == DropFormat::BbsdevDrp) {
    BbsdevReading reading = ReadBbsdevDrp(*bytes, probe.UnixSeconds());
    if (!reading.ok()) {
      report.Problem(name, reading.fault + "; the door would end with code 2",
                     "the board must write a BBSDEV.DRP of version 1 with all its lines");
      plan.known = false;
      return plan;
    }
    if (!handoff.fromCommandLine) {
      plan.handoff = reading.value.line;
      plan.handoff.origin = name + " " + plan.handoff.origin;
    }
    plan.dropCharset = reading.value.charset;
    record = reading.value.record;
  } else if (Parsed<DropRecord> reading = ReadDropFile(format, *bytes); reading.ok()) {
    record = reading.value;
  } else {
    // A classic file the reader cannot use leaves the port to be examined.
    plan.direct = true;
    report.Note(name, reading.fault + ": the port is examined as DIRECT does");
    return plan;
  }
  report.Note(name, "the drop file named by " + namedBy + ", read as " + FindFile(name) + " (" +
                        std::string(DropFormatName(format)) + ")");
  const ConfigValues configValues = ApplyConfig(config, 0);
  const DropValues values =
      ApplyDropRecord(*record, plan.comPort, 0, configValues.sessionEnd,
                      plan.handoff.kind != LineHandoff::Kind::PortString, handoff.fromCommandLine);
  NoteDropValues(name, values, report);
  plan.portSpec = values.portSpec;
  plan.local = values.local;
  return plan;
}

std::string DeviceRemedy(SystemProbe& probe) {
  return "let user " + probe.UserName() +
         " read and write it (often: add the user to the device's group, such as dialout)";
}

// A device path named by COMn=; nothing is opened.
bool CheckDevicePath(SystemProbe& probe, const std::string& subject, const std::string& device,
                     CheckReport& report) {
  const PathFacts facts = probe.Examine(device);
  if (facts.kind == PathFacts::Kind::Missing) {
    report.Problem(subject,
                   device + " does not exist (" + facts.reason +
                       "); a caller on it would end the door with code 1",
                   "name the device that is there (ls /dev/tty*) or plug it in");
    return false;
  }
  if (facts.kind != PathFacts::Kind::CharDevice) {
    report.Problem(subject, device + " is not a device",
                   "name a serial device or pty, or STDIO for standard input and output");
    return false;
  }
  if (!facts.readable || !facts.writable) {
    report.Problem(subject,
                   device + ": user " + probe.UserName() + " may not open it for reading and " +
                       "writing (" + OwnerText(facts) + "); the door would end with code 1",
                   DeviceRemedy(probe));
    return false;
  }
  report.Note(subject, device + " is " + (facts.isTerminal ? "a terminal device" : "a device") +
                           " user " + probe.UserName() + " may open (not opened by this check)");
  return true;
}

// Standard input and output as the caller's line; true when usable.
bool CheckStandardIo(SystemProbe& probe, const std::string& subject, DescriptorFacts& input,
                     CheckReport& report) {
  input = probe.ExamineDescriptor(0);
  const DescriptorFacts output = probe.ExamineDescriptor(1);
  const std::string remedy =
      "the board must start the door with the caller's connection on standard input and output";
  if (!input.open || !output.open) {
    report.Problem(subject, "standard input or output is closed", remedy);
    return false;
  }
  if (input.isNullDevice) {
    report.Problem(subject, "standard input is /dev/null: the caller would be gone at once",
                   remedy);
    return false;
  }
  if (input.isListening) {
    report.Problem(subject, "standard input is " + input.what + ", not a caller's connection",
                   "have the socket wrapper accept the caller first (systemd-socket-activate "
                   "--accept, inetd nowait)");
    return false;
  }
  report.Note(subject, "standard input is " + input.what + ", standard output " + output.what);
  return true;
}

// A descriptor handed over by DOOR32.SYS or --socket; true when usable.
bool CheckDescriptor(SystemProbe& probe, const LineHandoff& handoff, DescriptorFacts& facts,
                     CheckReport& report) {
  facts = probe.ExamineDescriptor(handoff.descriptor);
  const bool socket = handoff.kind == LineHandoff::Kind::Socket;
  const std::string code = handoff.fromCommandLine ? "1" : "2";
  const std::string remedy =
      socket ? "the board must leave the caller's accepted connection open for the door "
               "(not close-on-exec) and name that descriptor"
             : "the board must leave the caller's serial device open for the door";
  std::string fault;
  if (!facts.open) {
    fault = "is not an open descriptor in this process";
  } else if (socket && !facts.isSocket) {
    fault = "is " + facts.what + ", not a socket";
  } else if (socket && facts.isListening) {
    fault = "is " + facts.what + ", not a caller's connection";
  } else if (socket && (!facts.isStream || !facts.isConnected)) {
    fault = "is " + facts.what + ": no caller's connection on it";
  } else if (!socket && !facts.isTerminal) {
    fault = "is " + facts.what + ", not a serial device";
  }
  if (!fault.empty()) {
    report.Problem(handoff.origin, fault + "; the door would end with code " + code, remedy);
    return false;
  }
  report.Note(handoff.origin, "is " + facts.what + " (looked at, not used)");
  return true;
}

void NoteTelnet(const DoorConfig& config, bool handedTcp, CheckReport& report) {
  const TelnetChoice choice = TelnetChoiceOf(config.telnet);
  std::string text;
  if (choice == TelnetChoice::kYes) {
    text = "on (TELNET=YES)";
  } else if (choice == TelnetChoice::kNo) {
    text = "off (TELNET=NO)";
  } else {
    text = handedTcp ? "on (TELNET=AUTO, and the line is a TCP socket handed to the door)"
                     : "off (TELNET=AUTO, and the line is not a TCP socket handed to the door)";
  }
  report.Note("telnet", text);
}

std::string_view CharsetName(Charset charset) {
  switch (charset) {
    case Charset::kUtf8:
      return "UTF-8: box drawing is translated";
    case Charset::kAscii:
      return "ASCII: box drawing and accents as plain stand-ins";
    case Charset::kCp437:
      return "code page 437, bytes as they are";
    case Charset::kAuto:
      break;
  }
  return "asked of an ANSI terminal (UTF-8 when it answers so, else code page 437)";
}

void NoteCharset(const DoorConfig& config, const CallerPlan& plan, CheckReport& report) {
  const Charset chosen = CharsetOf(config.charset);
  if (chosen == Charset::kAuto && plan.dropCharset) {
    report.Note("character set", std::string(CharsetName(*plan.dropCharset)) +
                                     " (CHARSET=AUTO, as BBSDEV.DRP says)");
    return;
  }
  report.Note("character set", std::string(CharsetName(chosen)) +
                                   (chosen == Charset::kAuto ? " (CHARSET=AUTO)" : " (CHARSET=)"));
}

// The caller's line the start would open, looked at without opening it.
void CheckCallerLine(SystemProbe& probe, const DoorConfig& config, const CallerPlan& plan,
                     CheckReport& report) {
  bool handedTcp = false;
  DescriptorFacts facts;
  const LineHandoff& handoff = plan.handoff;
  switch (handoff.kind) {
    case LineHandoff::Kind::Connect:
      if (const std::string problem = ConnectAddressProblem(handoff.address); !problem.empty()) {
        report.Problem(handoff.origin, problem + "; the door would end with code 1",
                       "give --connect HOST:PORT, such as 127.0.0.1:4000");
        return;
      }
      report.Note(handoff.origin, "the door connects to " + handoff.address +
                                      " for the caller (not tried: that would take the "
                                      "board's connection)");
      break;
    case LineHandoff::Kind::Socket:
    case LineHandoff::Kind::SerialHandle:
      handedTcp = CheckDescriptor(probe, handoff, facts, report) && facts.isTcp;
      break;
    case LineHandoff::Kind::StandardIo:
      handedTcp = CheckStandardIo(probe, handoff.origin, facts, report) && facts.isTcp;
      break;
    case LineHandoff::Kind::PortString: {
      int port = plan.comPort;
      if (plan.direct && port == 0) {
        report.Note("drop file", "DIRECT with no COMPORT=: the start is local");
        return;
      }
      if (port == 0) port = PortNumberOf(plan.portSpec);
      const std::string device = PortDevice(config.comDevices, port);
      const std::string subject = "port " + std::to_string(port);
      if (device.empty()) {
        report.Problem(subject, "no device for this port; the door would end with code 1",
                       "have the board name a port from 1 to 99 (COM1:), or set COMPORT=");
        return;
      }
      if (UpperCase(device) == "STDIO") {
        handedTcp = CheckStandardIo(probe, subject + " (STDIO)", facts, report) && facts.isTcp &&
                    facts.isSocket;
      } else {
        CheckDevicePath(probe, subject, device, report);
      }
      break;
    }
  }
  NoteTelnet(config, handedTcp, report);
  NoteCharset(config, plan, report);
}

// Every device the configuration maps a port to, whether the caller is on it or not.
void CheckConfiguredDevices(SystemProbe& probe, const DoorConfig& config, CheckReport& report) {
  for (int port = 1; port <= kHighestPort; ++port) {
    const std::string& device = config.comDevices[static_cast<std::size_t>(port - 1)];
    if (device.empty() || UpperCase(device) == "STDIO") continue;
    CheckDevicePath(probe, "COM" + std::to_string(port) + "=", device, report);
  }
}

}  // namespace

std::string OwnerText(const PathFacts& facts) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", facts.mode & 07777u);
  return "mode " + std::string(mode) + ", owner " + facts.ownerName;
}

void CheckWhereAndWho(SystemProbe& probe, CheckReport& report) {
  const std::string directory = probe.CurrentDirectory();
  report.Note("directory",
              directory + " (host " + probe.HostName() + ", user " + probe.UserName() + ")");
  if (!probe.CanCreateIn(".")) {
    report.Problem("directory",
                   "user " + probe.UserName() + " may not create files in " + directory,
                   "make the door directory writable by the user the board runs the door as");
  }
}

void CheckWritable(SystemProbe& probe, const std::string& name, std::string_view what,
                   CheckReport& report) {
  const std::string path = FindFile(name);
  const PathFacts facts = probe.Examine(path);
  const std::string user = probe.UserName();
  if (facts.kind == PathFacts::Kind::Missing) {
    if (probe.CanCreateIn(".")) {
      report.Note(name,
                  "not there yet; user " + user + " may create it (" + std::string(what) + ")");
    } else {
      report.Problem(name, "not there, and user " + user + " may not create it here",
                     "make the door directory writable by user " + user);
    }
    return;
  }
  if (facts.kind != PathFacts::Kind::Regular) {
    report.Problem(name, "is not a regular file", "move it aside; the door makes a new one");
    return;
  }
  if (!facts.writable) {
    report.Problem(name,
                   "user " + user + " may not write it (" + OwnerText(facts) +
                       (facts.ownerName != user ? ", another user's file" : "") + ")",
                   "chown " + user + " " + name + ", or run the door as " + facts.ownerName);
    return;
  }
  report.Note(name, "user " + user + " may write it (" + std::string(what) + ")");
}

bool CheckStart(SystemProbe& probe, const CommandLine& line, CheckReport& report) {
  const StartChoice start = ChooseStartMode(line.text);
  const bool localStart = StartsLocally(start, line.line);
  const auto config = CheckConfig(probe, start, localStart, report);
  if (localStart) {
    report.Note("start", "a local session at this keyboard; no drop file and no line");
    return true;
  }
  if (!config) return false;
  CheckConfiguredDevices(probe, *config, report);
  const std::string doorFile = DropFileOf(*config, line.line);
  const std::string bbsdev = probe.Environment("BBSDEV_DRP").value_or("");
  if (doorFile.empty() && bbsdev.empty()) {
    report.Note("DOORFILE=", "empty: the player logs in at the keyboard; no line is opened");
    return true;
  }
  const CallerPlan plan = CheckDropFile(probe, bbsdev.empty() ? doorFile : bbsdev, !bbsdev.empty(),
                                        *config, line.line, report);
  if (!plan.local && (plan.known || line.line.fromCommandLine))
    CheckCallerLine(probe, *config, plan, report);
  return false;
}

}  // namespace door
