#pragma once

#include <string>
#include <string_view>

#include "door/config_file.h"
#include "platform/platform.h"

// The port string (COMn:speed,parity,data,stop,options) and the device
// each port number stands for.
namespace door {

// The port number written from the 4th character of a port string, read whole
// (COM10: is port 10); 0 when no digit stands there. Values past 99 read as 100.
int PortNumberOf(std::string_view portSpec);

// True when the port string is a local logon: COM followed by port 0.
bool IsLocalPort(std::string_view portSpec);

// The port string with its port number replaced by another (1-99).
std::string WithPortNumber(std::string_view portSpec, int port);

// The device of port n: its COMn= entry, else STDIO (how boards on Linux run
// doors). Ports outside 1-99 have no device (empty).
std::string PortDevice(const PortDevices& comDevices, int port);

// How to open the line a port string describes, on the port's device. Parity,
// data and stop bits that the text leaves out open as N, 8, 1; the options CS,
// DS and CD without a number stop waiting for those signals, PE reports parity
// errors, DT and anything unknown change nothing.
platform::LineSettings PortLineSettings(std::string_view portSpec, const PortDevices& comDevices);

}  // namespace door
