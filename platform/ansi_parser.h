#pragma once

#include <array>
#include <cstdint>

// A pure state machine for the ANSI escape sequences a door sends to a screen.
// It is fed one byte at a time and answers with the action that byte completes;
// it keeps no screen, so the screen model (and test terminals) apply the actions.
namespace platform {

struct AnsiAction {
  enum class Kind {
    None,   // the byte is part of an unfinished sequence (or an ignored one)
    Byte,   // an ordinary byte (printable or control) to put on the screen
    Csi,    // ESC [ params final: `final` holds the final byte
    Escape  // ESC final (two-byte sequences such as ESC 7 and ESC 8)
  };
  static constexpr int kMaxParams = 16;

  Kind kind = Kind::None;
  unsigned char byte = 0;     // Byte: the byte itself
  unsigned char final = 0;    // Csi and Escape: the final byte
  char marker = 0;            // Csi: a private marker such as '?' (0 when none)
  bool intermediate = false;  // Csi/Escape: had intermediate bytes (0x20-0x2f)
  int paramCount = 0;
  std::array<int, kMaxParams> params{};  // -1 for a parameter left empty

  // The n-th parameter (0-based), or fallback when it is missing or empty.
  int Param(int n, int fallback) const;
};

class AnsiParser {
 public:
  // Feeds one byte. A control byte inside an unfinished sequence comes out as a
  // Byte action and the sequence goes on, as on a VT terminal; ESC restarts.
  AnsiAction Feed(unsigned char byte);

 private:
  enum class State { Ground, Escape, EscapeIntermediate, CsiEntry, CsiParam, CsiIgnore };

  AnsiAction FeedEscape(unsigned char byte);
  AnsiAction FeedCsi(unsigned char byte);
  void StartCsi();

  State state_ = State::Ground;
  AnsiAction pending_;
};

}  // namespace platform
