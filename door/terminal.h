#pragma once

#include <string>
#include <string_view>

#include "door/session.h"

// Output to the caller and the local console. Every byte of the dialogue goes
// through ColorPrint.
namespace door {

inline constexpr std::string_view Cr = "\r";
inline constexpr std::string_view CrLf = "\r\n";
inline constexpr std::string_view Backspace = "\b";
inline constexpr std::string_view Rubout = "\b \b";

// fore + 16 x back, plus 112 when fore > 15 (blinking foregrounds 16-31).
int ColorAttr(int fore, int back);
// The colour sequence for an attribute; empty when the caller takes no ANSI.
std::string AnsiColor(const DoorState& door, int attribute);
// The cursor-position sequence; empty when the caller takes no ANSI.
std::string AnsiLocate(const DoorState& door, int row, int col);
// Prints to the caller (remote) and the local screen; attribute -1 keeps the
// colour and sends no colour sequence; any non-zero newline appends CR LF.
void ColorPrint(DoorState& door, int attribute, int newline, std::string_view text);
// Clears the local text window and sends a form feed to a remote caller.
void ClearScreen(DoorState& door);
std::string CenterText(std::string_view text, int width);
std::string TrimBoth(std::string_view text);

}  // namespace door
