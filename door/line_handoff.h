#pragma once

#include <string>

namespace door {

// How the board hands the caller's line to the door when it is not a port
// string's device: a descriptor the door inherits, or a TCP port the door
// connects to.
struct LineHandoff {
  enum class Kind {
    PortString,    // the drop file's port string and the COMn= devices
    StandardIo,    // DOOR32.SYS comm type 0: standard input and output
    Socket,        // DOOR32.SYS comm type 2 or --socket N: an inherited socket
    SerialHandle,  // DOOR32.SYS comm type 1: a serial device the board opened
    Connect,       // --connect HOST:PORT: a connection the door opens
  };
  Kind kind = Kind::PortString;
  int descriptor = -1;  // Socket and SerialHandle
  std::string address;  // Connect: HOST:PORT
  // Where the handoff was named, for messages ("DOOR32.SYS handle 5", "--socket 5").
  std::string origin;
  bool fromCommandLine = false;  // --socket or --connect: wins over the drop file's port
  bool operator==(const LineHandoff&) const = default;
};

}  // namespace door
