// DOOR32.SYS: a file the reader takes gives a well-formed record
// (CheckDropRecord), a comm type of 0, 1 or 2 and its line: standard I/O with
// no descriptor and the port text STDIO, or a serial handle or socket on a
// descriptor of 0 or more named in the port text (HANDLE:n, SOCKET:n) and the
// origin ("handle n"), never a line of the command line. A file it refuses
// names the fault and gives neither a record nor a line.
#include <string>

#include "door/drop/door32.h"
#include "drop_record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const door::Door32Reading reading = door::ReadDoor32Sys(fuzz::Bytes(data, size));
  if (!reading.fault.empty()) {
    FUZZ_CHECK(reading.value.record == door::DropRecord{});
    FUZZ_CHECK(reading.value.line == door::LineHandoff{});
    return 0;
  }
  fuzz::CheckDropRecord(reading.value.record);
  const door::LineHandoff& line = reading.value.line;
  FUZZ_CHECK(!line.fromCommandLine && line.address.empty());
  std::string portText;
  switch (line.kind) {
    case door::LineHandoff::Kind::StandardIo:
      FUZZ_CHECK(line.descriptor == -1);
      portText = "STDIO";
      break;
    case door::LineHandoff::Kind::SerialHandle:
      FUZZ_CHECK(line.descriptor >= 0);
      portText = "HANDLE:" + std::to_string(line.descriptor);
      break;
    case door::LineHandoff::Kind::Socket:
      FUZZ_CHECK(line.descriptor >= 0);
      portText = "SOCKET:" + std::to_string(line.descriptor);
      break;
    default:
      fuzz::Fail("a DOOR32.SYS line is standard I/O, a serial handle or a socket", __FILE__,
                 __LINE__);
  }
  if (line.kind != door::LineHandoff::Kind::StandardIo) {
    FUZZ_CHECK(line.origin == "handle " + std::to_string(line.descriptor));
  }
  FUZZ_CHECK(reading.value.record.DropPortSpec == door::FitWidth(portText, 33));
  return 0;
}
