#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/key_decoder.h"

// The local keyboard: non-blocking reads from the console terminal's input,
// decoded into the door's keys.
namespace platform {

class LinuxKeyboard {
 public:
  explicit LinuxKeyboard(int fd) : fd_(fd) {}

  // Reads what the terminal has, without waiting, and resolves an escape
  // whose timer has run out.
  void Pump(std::int64_t nowMillis);
  std::string ReadKey(std::int64_t nowMillis);  // "" when no key waits
  bool HasKey() const { return decoder_.HasKey(); }
  // How long a wait may last before a waiting escape must be resolved.
  std::optional<std::int64_t> TimerMillis(std::int64_t nowMillis) const {
    return decoder_.MillisUntilTimeout(nowMillis);
  }
  int fd() const { return fd_; }  // -1 when there is no keyboard
  void Detach() { fd_ = -1; }

 private:
  int fd_;
  KeyDecoder decoder_;
};

}  // namespace platform
