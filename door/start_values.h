#pragma once

#include <cstdint>
#include <string>

#include "door/config_file.h"
#include "door/drop/record.h"
#include "door/time_limit.h"

// How start-up takes over the configuration and the drop record: pure rules,
// applied to the door state by DoorInit.
namespace door {

struct ConfigValues {
  std::int32_t sessionEnd = 0;  // MAXTIME= as an end (0: no cap)
  std::int32_t idleLimit = 300;
  int comPort = 0;  // COMPORT= 1-99; anything else is 0
  std::string sysopName;
  bool operator==(const ConfigValues&) const = default;
};

ConfigValues ApplyConfig(const DoorConfig& config, std::int32_t sessionStart);

struct DropValues {
  std::string callerName;  // empty when the name has to be asked
  bool askName = false;    // the record gives "*", or no name at all
  bool ansi = false;
  SessionTimes times;
  std::string portSpec;  // trimmed, with COMPORT='s port
  bool local = false;    // the caller sits at the board's keyboard
  bool operator==(const DropValues&) const = default;
};

// comPort from ApplyConfig. A line handed over by descriptor or connection
// keeps its port text (COMPORT= does not override it), and when it comes from
// the command line a LOCAL port string does not make the start local.
DropValues ApplyDropRecord(const DropRecord& record, int comPort, std::int32_t sessionStart,
                           std::int32_t sessionEnd, bool lineHandedOver, bool lineFromCommandLine);

}  // namespace door
