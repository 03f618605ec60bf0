#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

// Writing to a terminal or pipe that might stop draining (an operator's stalled
// SSH session, a board that never reads the door's standard error) without
// ever blocking past a deadline: a blocking write would outlast every limit,
// and a hang-up signal's handler restarts it.
namespace platform {

// How a bounded write ended.
enum class WriteEnd {
  kDone,      // every byte was written
  kTimedOut,  // the descriptor took no more before the deadline; the rest is left
  kFailed,    // the descriptor is gone (an error other than waiting)
};

// Writes bytes to fd until done or the monotonic deadline passes, removing
// what was written from the front of bytes. The descriptor is made
// non-blocking only for each write, since its file status flags are shared
// with whoever passed it down. Once the board has signalled a hang-up, the
// wait is cut to a moment, so that the door can end within a second.
WriteEnd WriteWithin(int fd, std::string_view& bytes, std::int64_t deadline);

// One write that never waits: the descriptor is non-blocking for this write
// alone, its flags being shared with whoever passed it down. As write(2).
ssize_t WriteNonBlocking(int fd, std::string_view bytes);

// True when fd would take some bytes now.
bool WritableNow(int fd);

}  // namespace platform
