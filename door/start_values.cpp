#include "door/start_values.h"

#include "door/output.h"
#include "door/port_string.h"
#include "door/text.h"

namespace door {

ConfigValues ApplyConfig(const DoorConfig& config, std::int32_t sessionStart) {
  ConfigValues values;
  if (config.maxTime) values.sessionEnd = MaxTimeEnd(*config.maxTime, sessionStart);
  if (config.kbTime) values.idleLimit = IdleLimitOf(*config.kbTime);
  if (config.comPort) {
    const long port = RoundHalfEven(*config.comPort);
    values.comPort = port >= 1 && port <= kHighestPort ? static_cast<int>(port) : 0;
  }
  values.sysopName = UpperCase(config.sysopFirst) + " " + UpperCase(config.sysopLast);
  return values;
}

DropValues ApplyDropRecord(const DropRecord& record, int comPort, std::int32_t sessionStart,
                           std::int32_t sessionEnd, bool lineHandedOver, bool lineFromCommandLine) {
  DropValues values;
  const std::string name = TrimBoth(record.DropName);
  // A damaged drop file with no name at all is asked like one that gives "*".
  values.askName = name.find('*') != std::string::npos || name.empty();
  if (!values.askName) values.callerName = name;
  values.ansi = record.DropGraphics == 'Y';
  values.times = SessionTimeLimit(sessionStart, sessionEnd, record.DropMinutes);
  values.portSpec = TrimBoth(record.DropPortSpec);
  values.local = values.portSpec == "LOCAL" && !lineFromCommandLine;
  if (!values.local && !lineHandedOver && comPort > 0 && comPort != PortNumberOf(values.portSpec) &&
      values.portSpec.size() >= 4) {
    values.portSpec = WithPortNumber(values.portSpec, comPort);
  }
  return values;
}

}  // namespace door
