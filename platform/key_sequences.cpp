#include "platform/key_sequences.h"

#include <optional>

namespace platform {

namespace {

constexpr char kEsc = 27;
constexpr std::size_t kNoKey = 0;

// The keys a terminal sequence may name, in the order of the scan code tables.
enum class Named {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Insert,
  Delete,
  None
};

enum class Modifier { None, Shift, Ctrl, Alt };

struct ScanCodes {
  unsigned char plain, shift, ctrl, alt;
};

// PC keyboard scan codes of each named key, plain and with shift, ctrl, alt.
constexpr ScanCodes kScanCodes[] = {
    {0x3b, 0x54, 0x5e, 0x68}, {0x3c, 0x55, 0x5f, 0x69}, {0x3d, 0x56, 0x60, 0x6a},
    {0x3e, 0x57, 0x61, 0x6b}, {0x3f, 0x58, 0x62, 0x6c}, {0x40, 0x59, 0x63, 0x6d},
    {0x41, 0x5a, 0x64, 0x6e}, {0x42, 0x5b, 0x65, 0x6f}, {0x43, 0x5c, 0x66, 0x70},
    {0x44, 0x5d, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8b}, {0x86, 0x88, 0x8a, 0x8c},
    {0x47, 0x47, 0x77, 0x97}, {0x48, 0x48, 0x8d, 0x98}, {0x49, 0x49, 0x84, 0x99},
    {0x4b, 0x4b, 0x73, 0x9b}, {0x4d, 0x4d, 0x74, 0x9d}, {0x4f, 0x4f, 0x75, 0x9f},
    {0x50, 0x50, 0x91, 0xa0}, {0x51, 0x51, 0x76, 0xa1}, {0x52, 0x52, 0x92, 0xa2},
    {0x53, 0x53, 0x93, 0xa3},
};

std::string ExtendedKey(Named named, Modifier modifier) {
  if (named == Named::None) return "";
  const ScanCodes& codes = kScanCodes[static_cast<int>(named)];
  const unsigned char scan = modifier == Modifier::Alt     ? codes.alt
                             : modifier == Modifier::Ctrl  ? codes.ctrl
                             : modifier == Modifier::Shift ? codes.shift
                                                           : codes.plain;
  return std::string{'\0', static_cast<char>(scan)};
}

// xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
Modifier XtermModifier(int parameter) {
  if (parameter < 2) return Modifier::None;
  const int bits = parameter - 1;
  if (bits & (2 | 8)) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  if (bits & 1) return Modifier::Shift;
  return Modifier::None;
}

// ESC [ n ~ (vt220, xterm, linux console, rxvt).
Named TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return Named::Home;
    case 2:
      return Named::Insert;
    case 3:
      return Named::Delete;
    case 4:
    case 8:
      return Named::End;
    case 5:
      return Named::PgUp;
    case 6:
      return Named::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<Named>(static_cast<int>(Named::F1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<Named>(static_cast<int>(Named::F6) + number - 17);
    case 23:
      return Named::F11;
    case 24:
      return Named::F12;
    default:
      return Named::None;
  }
}

// The final letter of ESC [ ... x and ESC O x.
Named LetterKey(char letter) {
  switch (letter) {
    case 'A':
      return Named::Up;
    case 'B':
      return Named::Down;
    case 'C':
      return Named::Right;
    case 'D':
      return Named::Left;
    case 'H':
      return Named::Home;
    case 'F':
      return Named::End;
    case 'P':
      return Named::F1;
    case 'Q':
      return Named::F2;
    case 'R':
      return Named::F3;
    case 'S':
      return Named::F4;
    default:
      return Named::None;
  }
}

struct Parameters {
  int values[2] = {-1, -1};  // the first two numbers; -1 when absent
  int count = 0;
};

// Reads "n;m..." digits and semicolons; stops at the first other byte.
std::size_t ReadParameters(std::string_view bytes, std::size_t at, Parameters& p) {
  bool inNumber = false;
  for (; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c >= '0' && c <= '9') {
      if (!inNumber && p.count < 3) ++p.count;
      inNumber = true;
      if (p.count <= 2) {
        int& v = p.values[p.count - 1];
        v = v < 0 ? 0 : v;
        if (v < 1000) v = v * 10 + (c - '0');
      }
    } else if (c == ';') {
      if (!inNumber && p.count < 3) ++p.count;  // an empty parameter
      inNumber = false;
    } else {
      break;
    }
  }
  return at;
}

// rxvt marks modified tilde keys by their last byte instead of a parameter.
std::optional<Modifier> RxvtTildeModifier(char last) {
  switch (last) {
    case '~':
      return Modifier::None;
    case '$':
      return Modifier::Shift;
    case '^':
      return Modifier::Ctrl;
    case '@':
      return Modifier::Ctrl;  // ctrl+shift
    default:
      return std::nullopt;
  }
}

std::string CsiKey(const Parameters& p, char last) {
  if (const auto rxvt = RxvtTildeModifier(last)) {
    const Modifier modifier = *rxvt != Modifier::None ? *rxvt : XtermModifier(p.values[1]);
    return ExtendedKey(TildeKey(p.values[0]), modifier);
  }
  if (last == 'Z') return std::string{'\0', '\x0f'};  // back-tab
  if (last >= 'a' && last <= 'd')
    return ExtendedKey(LetterKey(static_cast<char>(last - 32)), Modifier::Shift);
  return ExtendedKey(LetterKey(last), XtermModifier(p.values[1]));
}

KeySequenceMatch Complete(std::string key, std::size_t length) {
  return {KeyMatch::Complete, std::move(key), length};
}

KeySequenceMatch Partial() {
  return {KeyMatch::Partial, "", kNoKey};
}

// ESC [ [ A..E: F1-F5 of the linux console.
KeySequenceMatch MatchLinuxConsole(std::string_view bytes) {
  if (bytes.size() < 4) return Partial();
  const char c = bytes[3];
  if (c >= 'A' && c <= 'E')
    return Complete(ExtendedKey(static_cast<Named>(c - 'A'), Modifier::None), 4);
  return Complete("", 4);
}

KeySequenceMatch MatchCsi(std::string_view bytes) {
  if (bytes.size() < 3) return Partial();
  if (bytes[2] == '[') return MatchLinuxConsole(bytes);
  std::size_t at = 2;
  // A private marker (reports such as ESC [ ? 1 ; 2 c) never starts a key.
  const bool isPrivate = bytes[at] >= '<' && bytes[at] <= '?';
  Parameters p;
  at = ReadParameters(bytes, isPrivate ? at + 1 : at, p);
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '$' || (c >= 0x40 && c <= 0x7e))
      return Complete(isPrivate ? "" : CsiKey(p, c), at + 1);
    if (c < 0x20 || c > 0x7e) return Complete("", at);  // broken off: drop what came
    ++at;                                               // an intermediate or further parameter byte
  }
  return Partial();
}

// ESC O x (application mode), optionally with a modifier digit before x.
KeySequenceMatch MatchSs3(std::string_view bytes) {
  std::size_t at = 2;
  Parameters p;
  at = ReadParameters(bytes, at, p);
  if (at >= bytes.size()) return Partial();
  const char c = bytes[at];
  if (c < 0x40 || c > 0x7e) return Complete("", at);
  const Modifier modifier = XtermModifier(p.values[p.count > 1 ? 1 : 0]);
  if (c == 'M') return Complete("\r", at + 1);  // keypad Enter
  if (c >= 'a' && c <= 'd')
    return Complete(ExtendedKey(LetterKey(static_cast<char>(c - 32)), Modifier::Ctrl), at + 1);
  return Complete(ExtendedKey(LetterKey(c), modifier), at + 1);
}

}  // namespace

KeySequenceMatch MatchKeySequence(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return {};
  if (bytes.size() == 1) return Partial();
  if (bytes[1] == '[') return MatchCsi(bytes);
  if (bytes[1] == 'O') return MatchSs3(bytes);
  return {};
}

}  // namespace platform
