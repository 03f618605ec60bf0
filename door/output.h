#pragma once

#include <string>
#include <string_view>

#include "door/door_state.h"

// Output to the caller and the local console. Every byte of the dialogue goes
// through ColorPrint; ClearScreen and the kit's own notices take the same path.
namespace door {

// The sixteen PC text colours.
enum class Colour {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,  // the plain text colour
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// A PC text attribute: foreground + 16 x background, + 128 to blink.
struct Attribute {
  // A colour alone stands for itself on black, so calls may name just the colour.
  constexpr Attribute(Colour fore) : value(static_cast<int>(fore)) {}
  constexpr Attribute(Colour fore, Colour back)
      : value(static_cast<int>(fore) + 16 * static_cast<int>(back)) {}
  // An attribute byte as a layout file or a board gives it.
  constexpr explicit Attribute(int byte) : value(byte) {}
  static constexpr Attribute Blinking(Colour fore) {
    return Attribute(static_cast<int>(fore) + 128);
  }
  bool operator==(const Attribute&) const = default;

  int value;
};

// Prints in the colour the last print left (no colour sequence is sent).
inline constexpr Attribute kSameColour{-1};

// Whether a print ends its line with CR LF.
enum class Newline { No, Yes };

inline constexpr std::string_view Cr = "\r";
inline constexpr std::string_view CrLf = "\r\n";
inline constexpr std::string_view Rubout = "\b \b";

// fore + 16 x back, plus 112 when fore > 15 (blinking foregrounds 16-31).
int ColorAttr(int fore, int back);
// The colour sequence for an attribute; empty when the caller takes no ANSI.
std::string AnsiColor(const DoorState& door, int attribute);
// The cursor-position sequence; empty when the caller takes no ANSI.
std::string AnsiLocate(const DoorState& door, int row, int col);
// Makes an attribute the current colour (CurFore, CurBack); kSameColour keeps it.
void SetCurrentColour(DoorState& door, Attribute attribute);
// Prints to the caller (remote) and the local screen, after checking the
// carrier; kSameColour sends no colour sequence.
void ColorPrint(DoorState& door, Attribute attribute, Newline newline, std::string_view text);
// Clears the local text window and sends a form feed to a remote caller.
void ClearScreen(DoorState& door);
// Clears the local text window only; the caller's screen is left as it is.
void ClearLocalScreen(DoorState& door);
// Bytes as they are, to the caller (remote) and the local screen: the one
// path every print takes. It does not check the carrier, so the kit's last
// words at an end of the door go out through it too.
void ShowBoth(DoorState& door, std::string_view bytes);
std::string CenterText(std::string_view text, int width);

}  // namespace door
