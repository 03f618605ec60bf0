#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/key_sequences.h"

// Turns the bytes of the local keyboard into the door's keys: single bytes,
// and extended keys ("\0" + scan code) from terminal escape sequences. A lone
// ESC is told from the start of a sequence by a short timer; the caller passes
// the time (the platform's monotonic clock), so tests control it.
namespace platform {

class KeyDecoder {
 public:
  static constexpr std::int64_t kEscapeTimeoutMillis = 50;

  // Feeds one byte read at nowMillis. Complete: a key (or a swallowed unknown
  // sequence) came out; Partial: a sequence waits for more bytes or its timer;
  // NotThis: the waiting ESC was no sequence and came out as a key by itself.
  KeyMatch Feed(unsigned char byte, std::int64_t nowMillis);
  // Once the timer has run out, a waiting lone ESC becomes the key ESC and an
  // unfinished longer sequence is dropped.
  void Expire(std::int64_t nowMillis);
  // The next decoded key, or "" when none is ready.
  std::string NextKey();
  bool HasKey() const { return !keys_.empty(); }
  // Milliseconds until the waiting sequence's timer runs out (0 when it has);
  // nullopt when nothing waits.
  std::optional<std::int64_t> MillisUntilTimeout(std::int64_t nowMillis) const;

 private:
  KeyMatch Resolve();
  void PutKey(std::string key);

  std::string pending_;      // an unfinished escape sequence, starting with ESC
  bool discarding_ = false;  // swallowing the rest of an overlong sequence
  std::int64_t lastByteMillis_ = 0;
  std::deque<std::string> keys_;
};

}  // namespace platform
