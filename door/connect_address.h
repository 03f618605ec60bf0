#pragma once

#include <string>
#include <string_view>

namespace door {

// What makes a --connect address impossible, or "" when it may be tried:
// HOST:PORT or [HOST]:PORT with a host and a port. A port written in digits
// must be 1 to 65535; any other port is a service name for the resolver.
// Brackets enclose the whole host or do not appear at all.
std::string ConnectAddressProblem(std::string_view address);

}  // namespace door
