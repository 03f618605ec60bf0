#pragma once

#include <algorithm>

#include "door/drop/record.h"
#include "fuzz_check.h"

namespace fuzz {

// Every drop-file reader ends in the same record: a name of 30 bytes, upper
// case and without control bytes, and a port text of 33 bytes. A new format's
// target is this check on its reader's result (see targets/drop_*.cpp).
inline void CheckDropRecord(const door::DropRecord& record) {
  FUZZ_CHECK(record.DropName.size() == door::DropRecord::kNameWidth);
  FUZZ_CHECK(std::none_of(record.DropName.begin(), record.DropName.end(), IsControl));
  FUZZ_CHECK(std::none_of(record.DropName.begin(), record.DropName.end(),
                          [](char c) { return c >= 'a' && c <= 'z'; }));
  FUZZ_CHECK(record.DropPortSpec.size() == door::DropRecord::kPortSpecWidth);
}

}  // namespace fuzz
