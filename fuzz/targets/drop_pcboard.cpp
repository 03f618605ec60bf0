// PCBOARD.SYS: a fault exactly when the port byte (the 126th) is no digit;
// otherwise the record is well formed whatever the bytes (CheckDropRecord).
#include "door/drop/formats.h"
#include "drop_record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const auto reading = door::ReadPcboardSys(bytes);
  FUZZ_CHECK(reading.ok() == (size > 125 && bytes[125] >= '0' && bytes[125] <= '9'));
  if (reading.ok()) fuzz::CheckDropRecord(reading.value);
  return 0;
}
