#include "door/line_keys.h"

namespace door {

bool LineKeyFilter::Accept(unsigned char byte, std::int64_t nowMillis) {
  if (state_ == State::kEscape && nowMillis - escapeMillis_ > kEscapeWaitMillis) {
    state_ = State::kText;
  }
  switch (state_) {
    case State::kText:
      break;
    case State::kEscape:
      state_ = State::kText;
      if (byte == '[') {
        state_ = State::kControl;
        length_ = 0;
        return false;
      }
      if (byte == 'O') {
        state_ = State::kShift;
        return false;
      }
      break;
    case State::kControl:
      // Parameter and intermediate bytes continue the sequence; a final byte or
      // anything unexpected ends it. A runaway sequence gives the line back.
      if (byte >= 0x20 && byte <= 0x3f && ++length_ < kLongestSequence) return false;
      state_ = State::kText;
      if (byte >= 0x40 && byte <= 0x7e) return false;
      break;
    case State::kShift:
      state_ = State::kText;
      return false;
  }
  if (byte == 27) {
    state_ = State::kEscape;
    escapeMillis_ = nowMillis;
    return false;
  }
  return true;
}

}  // namespace door
