#pragma once

#include <cstdint>

namespace door {

// Drops the escape sequences a caller's terminal sends for cursor and function
// keys, so that none of their bytes is typed at a prompt. Fed one line byte at a
// time: ESC starts a sequence; "[" after it opens a control sequence that ends
// at its final byte (64-126), "O" a three-byte one. A lone ESC is forgotten when
// the next byte is anything else or comes more than a second later.
class LineKeyFilter {
 public:
  // True when the byte is a key of its own, false when it belongs to a sequence.
  bool Accept(unsigned char byte, std::int64_t nowMillis);

 private:
  enum class State { kText, kEscape, kControl, kShift };
  static constexpr std::int64_t kEscapeWaitMillis = 1000;
  static constexpr int kLongestSequence = 16;

  State state_ = State::kText;
  std::int64_t escapeMillis_ = 0;
  int length_ = 0;
};

}  // namespace door
