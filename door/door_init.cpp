#include "door/door_init.h"

#include <string>

#include "door/config_file.h"
#include "door/drop_file.h"
#include "door/error_report.h"
#include "door/file_names.h"
#include "door/local_login.h"
#include "door/open_line.h"
#include "door/port_string.h"
#include "door/session_watch.h"
#include "door/shared_file.h"
#include "door/start_mode.h"
#include "door/terminal.h"
#include "door/text.h"
#include "door/text_file.h"
#include "door/time_limit.h"

namespace door {

namespace {

void SetDefaults(DoorState& door) {
  door.IdleLimit = 300;
  door.SessionStart = ClockNow(door);
  door.SessionEnd = 0;
  door.CurFore = 7;
  door.CurBack = 0;
}

// The configuration file the start names; local starts search for it.
std::string ConfigFileFor(DoorState& door, const StartChoice& start) {
  switch (start.kind) {
    case StartChoice::Kind::Help:
      Help(door, door.HelpName);
      [[fallthrough]];
    case StartChoice::Kind::Local:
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
  if (!FileExists(name)) ErrorReport(door, -4, name.empty() ? "*.CFG" : name);
  return ParseConfig(ReadSharedFile(door, name, "DoorInit SUB."));
}

void TakeConfig(DoorState& door, const DoorConfig& config) {
  if (config.maxTime) door.SessionEnd = MaxTimeEnd(*config.maxTime, door.SessionStart);
  if (config.kbTime) door.IdleLimit = IdleLimitOf(*config.kbTime);
  if (config.comPort) door.ComPort = static_cast<int>(RoundHalfEven(*config.comPort));
  door.IrqSetting = config.irq;
  door.ExtraLine = config.extra;
  door.comDevices = config.comDevices;
  door.SysopName = UpperCase(config.sysopFirst) + " " + UpperCase(config.sysopLast);
  door.callerLine.telnetChoice = TelnetChoiceOf(config.telnet);
  door.callerLine.charset = CharsetOf(config.charset);
  door.callerLine.directDropFile = UpperCase(config.doorFile) == "DIRECT";
}

// Takes the caller from the drop file. True when the drop file says the caller
// sits at the board's keyboard: start-up is then complete.
bool TakeDropFile(DoorState& door, const std::string& doorFile) {
  const DropRecord record = DoorInfo(door, doorFile);
  const std::string name = TrimBoth(record.DropName);
  // A damaged drop file with no name at all is asked like one that gives "*".
  const bool askName = name.find('*') != std::string::npos || name.empty();
  if (!askName) door.CallerName = name;
  door.AnsiMode = record.DropGraphics == 'Y';
  const SessionTimes times =
      SessionTimeLimit(door.SessionStart, door.SessionEnd, record.DropMinutes);
  door.SessionEnd = times.sessionEnd;
  door.TimeLeft = times.timeLeft;
  door.PortSpec = TrimBoth(record.DropPortSpec);
  if (door.PortSpec == "LOCAL") {
    LocalLogin(door);
    StatusLine(door);
    return true;
  }
  if (door.ComPort > 0 && door.ComPort != PortNumberOf(door.PortSpec) &&
      door.PortSpec.size() >= 4) {
    door.PortSpec[3] = std::to_string(door.ComPort)[0];
  }
  if (askName) AskCallerName(door);
  return false;
}

}  // namespace

void DoorInit(DoorState& door, std::string_view commandLine) {
  SetDefaults(door);
  const StartChoice start = ChooseStartMode(commandLine);
  const DoorConfig config = ReadConfig(door, ConfigFileFor(door, start));
  TakeConfig(door, config);
  if (door.LocalMode || config.doorFile.empty()) {
    LocalLogin(door);
  } else if (TakeDropFile(door, config.doorFile)) {
    return;
  }
  if (!door.LocalMode) {
    OpenCallerLine(door);
    CheckCarrier(door);
  }
  ClearScreen(door);
  StatusLine(door);
}

}  // namespace door
