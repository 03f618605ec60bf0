#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Recognition of the escape sequences that terminals send for function and
// cursor keys, turned into the PC's two-character extended keys (0 and the
// scan code: F8 is "\0\x42"). Pure functions of the bytes seen so far.
namespace platform {

enum class KeyMatch {
  Complete,  // the bytes begin with a whole sequence (key may be "" = swallowed)
  NotThis,   // the bytes do not begin an escape sequence: ESC stands alone
  Partial    // a sequence has begun and needs more bytes
};

struct KeySequenceMatch {
  KeyMatch match = KeyMatch::NotThis;
  std::string key;         // Complete: the extended key, "\r", or "" for an unknown sequence
  std::size_t length = 0;  // Complete: how many bytes the sequence took
};

// bytes starts with ESC (27). Recognises the xterm, vt220, linux console and
// rxvt forms, with xterm modifier parameters (shift, alt, ctrl map to the PC's
// shifted, alt and ctrl scan codes; alt wins over ctrl, ctrl over shift).
KeySequenceMatch MatchKeySequence(std::string_view bytes);

}  // namespace platform
