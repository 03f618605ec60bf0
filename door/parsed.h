#pragma once

#include <string>

namespace door {

// What a reader of outside data (drop, layout, card and statistics files) makes
// of its bytes: the value read, or what is wrong with them. On a fault the
// value is left as it was made.
// The fault is what is wrong in words, or a reader's own fault record; an
// empty one (Fault{}) means the bytes are sound.
template <typename Value, typename Fault = std::string>
struct Parsed {
  Value value{};
  Fault fault{};
  bool ok() const { return fault == Fault{}; }
};

}  // namespace door
