// The port string: the port number is a whole number from 0 to 99, the line
// settings stay within what a serial port can be set to (speed not negative,
// 5-8 data bits, 1 or 2 stop bits, parity N, O or E), and the device is the
// mapped one for ports 1-4 and none for any other port.
#include "door/port_string.h"

#include <array>
#include <string>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view portSpec = fuzz::Bytes(data, size);
  const std::array<std::string, 4> devices = {"STDIO", "", "/dev/ttyUSB0", ""};
  const int port = door::PortNumberOf(portSpec);
  FUZZ_CHECK(port >= 0 && port <= 99);
  const platform::LineSettings settings = door::PortLineSettings(portSpec, devices);
  FUZZ_CHECK(settings.speed >= 0);
  FUZZ_CHECK(settings.dataBits >= 5 && settings.dataBits <= 8);
  FUZZ_CHECK(settings.stopBits == 1 || settings.stopBits == 2);
  FUZZ_CHECK(settings.parity == 'N' || settings.parity == 'O' || settings.parity == 'E');
  FUZZ_CHECK(settings.device == door::PortDevice(devices, port));
  FUZZ_CHECK((port >= 1 && port <= 4) != settings.device.empty());
  return 0;
}
