#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The port string (COMn:speed,parity,data,stop,options) and the device
// each port number stands for.
namespace door {

// The port number in the 4th character of a port string; 0 when that
// character is missing or no digit.
int PortNumberOf(std::string_view portSpec);

// The device of port n: its COMn= entry, else /dev/ttyS(n-1). Ports outside 1-4
// have no device (empty).
std::string PortDevice(const std::array<std::string, 4>& comDevices, int port);

// How to open the line a port string describes, on the port's device. Parity,
// data and stop bits that the text leaves out open as N, 8, 1; the options CS,
// DS and CD without a number stop waiting for those signals, PE reports parity
// errors, DT and anything unknown change nothing.
platform::LineSettings PortLineSettings(std::string_view portSpec,
                                        const std::array<std::string, 4>& comDevices);

}  // namespace door
