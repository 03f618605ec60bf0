// BBSDEV.DRP: a file the reader takes gives a well-formed record
// (CheckDropRecord) with the minutes left between 0 and 32767, and its line: a
// local session (port text LOCAL), standard I/O with no descriptor, or a socket
// or serial handle on a descriptor of 0 or more named in the port text, never
// a line of the command line. A file it refuses names the line at fault
// ("line N: ...", N from 1; a field's fault within the 19 lines, the file's
// encoding anywhere in it) and gives neither a record nor a line. The
// same bytes read at the same moment always give the same result.
#include <string>

#include "door/drop/bbsdev.h"
#include "drop_record_check.h"

namespace {

constexpr std::int64_t kNow = 1797163200;  // 2026-12-13 12:00:00 UTC

void CheckFault(const std::string& fault) {
  FUZZ_CHECK(fault.starts_with("line "));
  std::size_t at = 5;
  int number = 0;
  while (at < fault.size() && fault[at] >= '0' && fault[at] <= '9' && number < 100000000) {
    number = number * 10 + (fault[at] - '0');
    ++at;
  }
  FUZZ_CHECK(number >= 1);
  const bool encoding = fault.ends_with("not valid UTF-8") || fault.ends_with("end the line");
  FUZZ_CHECK(encoding || number <= 20);
  FUZZ_CHECK(fault.compare(at, 2, ": ") == 0);
}

std::string PortTextOf(const door::LineHandoff& line) {
  switch (line.kind) {
    case door::LineHandoff::Kind::PortString:
      FUZZ_CHECK(line.descriptor == -1);
      return "LOCAL";
    case door::LineHandoff::Kind::StandardIo:
      FUZZ_CHECK(line.descriptor == -1);
      return "STDIO";
    case door::LineHandoff::Kind::Socket:
      FUZZ_CHECK(line.descriptor >= 0);
      return "SOCKET:" + std::to_string(line.descriptor);
    case door::LineHandoff::Kind::SerialHandle:
      FUZZ_CHECK(line.descriptor >= 0);
      return "HANDLE:" + std::to_string(line.descriptor);
    default:
      fuzz::Fail("a BBSDEV.DRP line is local, standard I/O, a socket or a serial handle", __FILE__,
                 __LINE__);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const door::BbsdevReading reading = door::ReadBbsdevDrp(bytes, kNow);
  const door::BbsdevReading again = door::ReadBbsdevDrp(bytes, kNow);
  FUZZ_CHECK(reading.value == again.value && reading.fault == again.fault);
  if (!reading.ok()) {
    CheckFault(reading.fault);
    FUZZ_CHECK(reading.value == door::BbsdevCall{});
    return 0;
  }
  fuzz::CheckDropRecord(reading.value.record);
  FUZZ_CHECK(reading.value.record.DropMinutes >= 0);
  FUZZ_CHECK(reading.value.record.DropGraphics == 'Y' || reading.value.record.DropGraphics == 'N');
  const door::LineHandoff& line = reading.value.line;
  FUZZ_CHECK(!line.fromCommandLine && line.address.empty());
  FUZZ_CHECK(reading.value.record.DropPortSpec == door::FitWidth(PortTextOf(line), 33));
  return 0;
}
