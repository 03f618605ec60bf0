#include "door/drop_start.h"

#include <string>

#include "door/ansi_probe.h"
#include "door/caller_line.h"
#include "door/drop/bbsdev.h"
#include "door/drop/door32.h"
#include "door/drop/drop_file.h"
#include "door/drop/fields.h"
#include "door/error_report.h"
#include "door/file_names.h"
#include "door/open_line.h"
#include "door/port_string.h"
#include "door/shared_file.h"
#include "door/text.h"

namespace door {

namespace {

char ParityLetter(int parity) {
  if (parity == 1) return 'O';
  if (parity == 2) return 'E';
  return 'N';
}

// A drop file that names the caller's line (DOOR32.SYS, BBSDEV.DRP): a refused
// one is error 2 naming the file; its line is taken unless the command line
// named one, and is checked when it is opened.
template <typename Call>
const Call& TakeLineFrom(DoorState& door, std::string_view name, Parsed<Call>& reading) {
  if (!reading.ok()) {
    DetailedErrorReport(door, KitError::DropFileNotFound, "DoorInfo FN.",
                        std::string(name) + " " + reading.fault + ".");
  }
  if (!door.lineHandoff.fromCommandLine) {
    reading.value.line.origin = std::string(name) + " " + reading.value.line.origin;
    door.lineHandoff = reading.value.line;
  }
  return reading.value;
}

DropRecord TakeDoor32(DoorState& door, std::string_view name, std::string_view bytes) {
  Door32Reading reading = ReadDoor32Sys(bytes);
  return TakeLineFrom(door, name, reading).record;
}

DropRecord TakeBbsdev(DoorState& door, std::string_view name, std::string_view bytes) {
  BbsdevReading reading = ReadBbsdevDrp(bytes, door.io.UnixSeconds());
  const BbsdevCall& call = TakeLineFrom(door, name, reading);
  door.callerLine.dropCharset = call.charset;
  return call.record;
}

// DIRECT for a caller handed over on the command line: the line is there.
DropRecord DirectOnHandoff(DoorState& door) {
  OpenCallerLine(door);
  std::string graphics;
  if (const char answer = AnsiProbe(door)) graphics = std::string(1, answer);
  const std::string portText =
      door.lineHandoff.kind == LineHandoff::Kind::Connect ? "CONNECT" : "SOCKET";
  return MakeDropRecord("*", graphics, 30, portText);
}

}  // namespace

DropRecord DoorInfo(DoorState& door, std::string_view name) {
  if (UpperCase(name) == "DIRECT") return DirectHandling(door);
  if (!FileExists(name)) ErrorReport(door, KitError::DropFileNotFound, name);
  const DropFormat format = DropFormatOf(name);
  if (format == DropFormat::Direct) return DirectHandling(door);
  const std::string bytes = ReadSharedFile(door, name, "DoorInfo FN.");
  if (format == DropFormat::Door32Sys) return TakeDoor32(door, name, bytes);
  if (format == DropFormat::BbsdevDrp) return TakeBbsdev(door, name, bytes);
  // A classic file the reader cannot use leaves the port to be examined.
  if (Parsed<DropRecord> reading = ReadDropFile(format, bytes); reading.ok()) return reading.value;
  return DirectHandling(door);
}

DropRecord BbsdevInfo(DoorState& door, std::string_view path) {
  if (!FileExists(path)) ErrorReport(door, KitError::DropFileNotFound, path);
  return TakeBbsdev(door, path, ReadSharedFile(door, path, "DoorInfo FN."));
}

DropRecord DirectHandling(DoorState& door) {
  if (door.lineHandoff.fromCommandLine) return DirectOnHandoff(door);
  const std::string device = PortDevice(door.comDevices, door.ComPort);
  const platform::PortStatus status =
      device.empty() ? platform::PortStatus{} : door.io.QueryPort(device);
  if (!status.carrier) door.ComPort = 0;
  if (door.ComPort == 0) return MakeDropRecord("*", "Y", 30, "LOCAL");
  const std::string portString = "COM" + std::to_string(door.ComPort) + ":" +
                                 std::to_string(status.speed) + "," + ParityLetter(status.parity) +
                                 "," + std::to_string(status.dataBits) + "," +
                                 std::to_string(status.stopBits) + std::string(kLineOptions);
  std::string graphics;
  if (door.io.OpenLine(PortLineSettings(portString, door.comDevices))) {
    StartCallerLine(door);  // a telnet client must be in character mode to answer
    if (const char answer = AnsiProbe(door)) graphics = std::string(1, answer);
    door.io.CloseLine();
  }
  return MakeDropRecord("*", graphics, 30, portString);
}

}  // namespace door
