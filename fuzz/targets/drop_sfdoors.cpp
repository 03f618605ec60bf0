// SFDOORS.DAT: the record is well formed whatever the bytes (CheckDropRecord).
#include "door/drop/formats.h"
#include "drop_record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CheckDropRecord(door::ReadSfdoorsDat(fuzz::Bytes(data, size)));
  return 0;
}
