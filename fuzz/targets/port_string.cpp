// The port string: the port number is a whole number from 0 to 100 (100 for
// any number past 99), and COMn is port n (COM10: is port 10). The line
// settings stay within what a serial port can be set to (speed not negative,
// 5-8 data bits, 1 or 2 stop bits, parity N, O or E). The device is the mapped
// one for ports 1-99 (STDIO when unmapped) and none for any other port, and a
// port text with COMPORT='s port written in reads back as that port.
#include "door/port_string.h"

#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view portSpec = fuzz::Bytes(data, size);
  door::PortDevices devices;
  devices[0] = "STDIO";
  devices[2] = "/dev/ttyUSB0";
  devices[9] = "/dev/ttyUSB9";
  const int port = door::PortNumberOf(portSpec);
  FUZZ_CHECK(port >= 0 && port <= door::kHighestPort + 1);
  const platform::LineSettings settings = door::PortLineSettings(portSpec, devices);
  FUZZ_CHECK(settings.speed >= 0);
  FUZZ_CHECK(settings.dataBits >= 5 && settings.dataBits <= 8);
  FUZZ_CHECK(settings.stopBits == 1 || settings.stopBits == 2);
  FUZZ_CHECK(settings.parity == 'N' || settings.parity == 'O' || settings.parity == 'E');
  FUZZ_CHECK(settings.device == door::PortDevice(devices, port));
  FUZZ_CHECK((port >= 1 && port <= door::kHighestPort) != settings.device.empty());
  FUZZ_CHECK(door::IsLocalPort(portSpec) ==
             (portSpec.starts_with("COM") && size > 3 && portSpec[3] >= '0' && portSpec[3] <= '9' &&
              port == 0));
  // COMn with one or two digits is port n, whatever follows (COM10: is port 10).
  std::size_t digits = 0;
  while (3 + digits < size && portSpec[3 + digits] >= '0' && portSpec[3 + digits] <= '9') ++digits;
  if (digits >= 1 && digits <= 2) {
    FUZZ_CHECK(port == std::stoi(std::string(portSpec.substr(3, digits))));
  }
  if (portSpec.size() >= 4) {
    const int wanted = 1 + static_cast<int>(size % door::kHighestPort);
    FUZZ_CHECK(door::PortNumberOf(door::WithPortNumber(portSpec, wanted)) == wanted);
  }
  return 0;
}
