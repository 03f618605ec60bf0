#include "platform/key_decoder.h"

#include <algorithm>

namespace platform {

namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;
// Longer than any key sequence: whatever grows past it is garbage.
constexpr std::size_t kMaxSequence = 32;

}  // namespace

KeyMatch KeyDecoder::Feed(unsigned char byte, std::int64_t nowMillis) {
  if (discarding_ && byte != kEsc && byte >= 0x20) {
    // The tail of a runaway sequence goes up to its final byte.
    discarding_ = !(byte == '$' || (byte >= 0x40 && byte <= 0x7e));
    return KeyMatch::Complete;
  }
  discarding_ = false;
  if (pending_.empty() && byte != kEsc) {
    // A terminal's Backspace key sends DEL; the door expects the PC's 8. A NUL
    // (ctrl-space) would pose as the start of an extended key, so it is dropped.
    if (byte == kDelete) byte = kBackspace;
    if (byte != 0) PutKey(std::string(1, static_cast<char>(byte)));
    return KeyMatch::Complete;
  }
  pending_ += static_cast<char>(byte);
  lastByteMillis_ = nowMillis;  // slow links may split a sequence: each byte renews the timer
  return Resolve();
}

KeyMatch KeyDecoder::Resolve() {
  KeyMatch result = KeyMatch::Partial;
  while (!pending_.empty()) {
    const KeySequenceMatch m = MatchKeySequence(pending_);
    if (m.match == KeyMatch::Partial) {
      if (pending_.size() <= kMaxSequence) return result;
      pending_.clear();
      discarding_ = true;
      return KeyMatch::Complete;
    }
    std::string rest;
    if (m.match == KeyMatch::Complete) {
      if (!m.key.empty()) PutKey(m.key);
      rest = pending_.substr(m.length);
      result = KeyMatch::Complete;
    } else {
      PutKey(std::string(1, static_cast<char>(kEsc)));
      rest = pending_.substr(1);
      result = KeyMatch::NotThis;
    }
    // What follows the sequence is decoded afresh: ordinary bytes at once, a
    // further ESC as the start of a new sequence.
    pending_.clear();
    for (const char c : rest) {
      if (pending_.empty() && c != static_cast<char>(kEsc)) {
        Feed(static_cast<unsigned char>(c), lastByteMillis_);
      } else {
        pending_ += c;
      }
    }
  }
  return result;
}

void KeyDecoder::Expire(std::int64_t nowMillis) {
  if (pending_.empty() || nowMillis - lastByteMillis_ < kEscapeTimeoutMillis) return;
  if (pending_.size() == 1) PutKey(std::string(1, static_cast<char>(kEsc)));
  pending_.clear();
  discarding_ = false;
}

std::string KeyDecoder::NextKey() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<std::int64_t> KeyDecoder::MillisUntilTimeout(std::int64_t nowMillis) const {
  if (pending_.empty()) return std::nullopt;
  return std::max<std::int64_t>(0, lastByteMillis_ + kEscapeTimeoutMillis - nowMillis);
}

void KeyDecoder::PutKey(std::string key) {
  keys_.push_back(std::move(key));
}

}  // namespace platform
