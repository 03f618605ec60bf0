#include "door/door_init.h"

#include <string>

#include "door/caller_line.h"
#include "door/config_file.h"
#include "door/drop_start.h"
#include "door/error_report.h"
#include "door/file_names.h"
#include "door/local_login.h"
#include "door/open_line.h"
#include "door/output.h"
#include "door/session_watch.h"
#include "door/shared_file.h"
#include "door/start_mode.h"
#include "door/start_values.h"
#include "door/text.h"
#include "door/text_file.h"

namespace door {

namespace {

void SetDefaults(DoorState& door) {
  door.IdleLimit = kDefaultIdleLimit;
  door.SessionStart = ClockNow(door);
  door.SessionEnd = 0;
  door.CurFore = kDefaultFore;
  door.CurBack = kDefaultBack;
}

// The configuration file the start names; local starts search for it.
std::string ConfigFileFor(DoorState& door, const StartChoice& start) {
  switch (start.kind) {
    case StartChoice::Kind::Help:
      Help(door, door.HelpName);
      [[fallthrough]];
    case StartChoice::Kind::Local:
      // A caller handed over on the command line makes the start remote; the
      // configuration is then found as for a local start.
      if (!StartsLocally(start, door.lineHandoff)) return FirstConfigFile();
      door.StartMode = start.startMode;
      door.LocalMode = true;
      ClearScreen(door);
      return FirstConfigFile();
    case StartChoice::Kind::ConfigFile:
      break;
  }
  return start.configName;
}

DoorConfig ReadConfig(DoorState& door, const std::string& name) {
  // With no configuration file at all, the message names what was searched for.
  if (!FileExists(name)) ErrorReport(door, KitError::ConfigNotFound, name.empty() ? "*.CFG" : name);
  return ParseConfig(ReadSharedFile(door, name, "DoorInit SUB."));
}

void TakeConfig(DoorState& door, const DoorConfig& config) {
  const ConfigValues values = ApplyConfig(config, door.SessionStart);
  if (config.maxTime) door.SessionEnd = values.sessionEnd;
  door.IdleLimit = values.idleLimit;
  if (config.comPort) door.ComPort = values.comPort;
  door.IrqSetting = config.irq;
  door.ExtraLine = config.extra;
  door.comDevices = config.comDevices;
  door.SysopName = values.sysopName;
  door.callerLine.telnetChoice = TelnetChoiceOf(config.telnet);
  door.callerLine.charset = CharsetOf(config.charset);
  // CONSOLE=NO: the terminal the door was started in stays the board's own. A
  // local start from the command line is the operator at that terminal.
  if (UpperCase(TrimBoth(config.console)) == "NO" && !door.LocalMode) door.io.LeaveConsole();
}

// Takes the caller from the drop file. True when the drop file says the caller
// sits at the board's keyboard: start-up is then complete.
bool TakeDropFile(DoorState& door, const std::string& doorFile) {
  const DropRecord record = door.bbsdevDropFile.empty() ? DoorInfo(door, doorFile)
                                                        : BbsdevInfo(door, door.bbsdevDropFile);
  const DropValues values = ApplyDropRecord(
      record, door.ComPort, door.SessionStart, door.SessionEnd,
      door.lineHandoff.kind != LineHandoff::Kind::PortString, door.lineHandoff.fromCommandLine);
  if (!values.askName) door.CallerName = values.callerName;
  door.AnsiMode = values.ansi;
  door.SessionEnd = values.times.sessionEnd;
  door.TimeLeft = values.times.timeLeft;
  door.PortSpec = values.portSpec;
  if (values.local) {
    LocalLogin(door);
    StatusLine(door);
    return true;
  }
  if (values.askName) AskCallerName(door);
  return false;
}

}  // namespace

std::string DropFileOf(const DoorConfig& config, const LineHandoff& handoff) {
  // A caller handed over on the command line with no drop file is found as
  // DIRECT finds one: probed for ANSI and asked for the name.
  return config.doorFile.empty() && handoff.fromCommandLine ? "DIRECT" : config.doorFile;
}

bool StartsLocally(const StartChoice& start, const LineHandoff& handoff) {
  if (start.kind == StartChoice::Kind::Help) return true;
  return start.kind == StartChoice::Kind::Local && !handoff.fromCommandLine;
}

void DoorInit(DoorState& door, std::string_view commandLine) {
  SetDefaults(door);
  const StartChoice start = ChooseStartMode(commandLine);
  const DoorConfig config = ReadConfig(door, ConfigFileFor(door, start));
  TakeConfig(door, config);
  // A BBSDEV.DRP the board names in the environment is read instead of DOORFILE=.
  const std::string doorFile = DropFileOf(config, door.lineHandoff);
  if (door.LocalMode || (doorFile.empty() && door.bbsdevDropFile.empty())) {
    LocalLogin(door);
  } else if (TakeDropFile(door, doorFile)) {
    return;
  }
  if (!door.LocalMode) {
    OpenCallerLine(door);
    SettleCharset(door);
    CheckCarrier(door);
  }
  ClearScreen(door);
  StatusLine(door);
}

}  // namespace door
