// How start-up takes the configuration and the drop record (ApplyConfig,
// ApplyDropRecord), from a fuzzed configuration file and drop record. COMPORT=
// is a port of 1-99 or none; the operator's name holds no control bytes; the
// idle limit leaves room for a deadline of now plus the limit. The name is asked exactly when the
// record gives
// "*" or no name, and an asked name is empty. A LOCAL port text makes a local
// start unless the line comes from the command line. The port text is the
// record's, unless COMPORT= rewrites it for a line not handed over: then it
// reads as COMPORT='s port, keeps what follows the number, and so opens either
// the record's port's device or COMPORT='s, never another.
#include "door/start_values.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "door/drop/record.h"
#include "door/output.h"
#include "door/port_string.h"
#include "door/text.h"
#include "fuzz_check.h"

namespace {

// What follows the port number at the 4th character of a port text.
std::string_view AfterNumber(std::string_view portSpec) {
  std::size_t end = 3;
  while (end < portSpec.size() && portSpec[end] >= '0' && portSpec[end] <= '9') ++end;
  return portSpec.substr(std::min(end, portSpec.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto sessionStart = input.ConsumeIntegralInRange<std::int32_t>(0, 86400 * 400);
  const bool handedOver = input.ConsumeBool();
  const bool fromCommandLine = handedOver && input.ConsumeBool();
  const std::string name = input.ConsumeRandomLengthString(40);
  const std::string graphics = input.ConsumeRandomLengthString(4);
  const auto minutes = input.ConsumeIntegral<long>();
  const std::string portText = input.ConsumeRandomLengthString(40);
  const door::DoorConfig config = door::ParseConfig(input.ConsumeRemainingBytesAsString());

  const door::ConfigValues configValues = door::ApplyConfig(config, sessionStart);
  FUZZ_CHECK(configValues.comPort >= 0 && configValues.comPort <= door::kHighestPort);
  FUZZ_CHECK((configValues.comPort != 0) ==
             (config.comPort && door::RoundHalfEven(*config.comPort) >= 1 &&
              door::RoundHalfEven(*config.comPort) <= door::kHighestPort));
  FUZZ_CHECK(
      std::none_of(configValues.sysopName.begin(), configValues.sysopName.end(), fuzz::IsControl));
  FUZZ_CHECK(configValues.idleLimit <= 2147483647 / 2);

  const door::DropRecord record = door::MakeDropRecord(name, graphics, minutes, portText);
  const int comPort = configValues.comPort;
  const door::DropValues values = door::ApplyDropRecord(
      record, comPort, sessionStart, configValues.sessionEnd, handedOver, fromCommandLine);
  const std::string recordName = door::TrimBoth(record.DropName);
  FUZZ_CHECK(values.askName == (recordName.empty() || recordName.find('*') != std::string::npos));
  FUZZ_CHECK(values.askName ? values.callerName.empty() : values.callerName == recordName);
  FUZZ_CHECK(values.ansi == (record.DropGraphics == 'Y'));

  const std::string recordPort = door::TrimBoth(record.DropPortSpec);
  FUZZ_CHECK(values.local == (recordPort == "LOCAL" && !fromCommandLine));
  const int before = door::PortNumberOf(recordPort);
  const int after = door::PortNumberOf(values.portSpec);
  if (values.portSpec != recordPort) {
    FUZZ_CHECK(!handedOver && !values.local && comPort != 0);
    FUZZ_CHECK(after == comPort);
    FUZZ_CHECK(AfterNumber(values.portSpec) == AfterNumber(recordPort) ||
               !(recordPort.size() > 3 && recordPort[3] >= '0' && recordPort[3] <= '9'));
  }
  if (!handedOver && !values.local && comPort != 0 && recordPort.size() >= 4) {
    FUZZ_CHECK(after == comPort);
  }
  door::PortDevices devices;
  for (int port = 1; port <= door::kHighestPort; ++port) {
    devices[static_cast<std::size_t>(port - 1)] = "/dev/tty" + std::to_string(port);
  }
  const std::string device = door::PortDevice(devices, after);
  FUZZ_CHECK(device.empty() || device == door::PortDevice(devices, before) ||
             device == door::PortDevice(devices, comPort));
  FUZZ_CHECK(!door::IsLocalPort(values.portSpec) || door::IsLocalPort(recordPort));
  return 0;
}
