#include "door/output.h"

#include "door/caller_line.h"
#include "door/session_watch.h"

namespace door {

namespace {

// The colour a PC attribute stands for, as foreground 0-31 (16-31 blinking) and
// background 0-7.
int ForeOf(int attribute) {
  return (attribute & 15) + 16 * (attribute / 128);
}
int BackOf(int attribute) {
  return (attribute / 16) & 7;
}

// ANSI colour digits for the PC colours 0-7 (black, blue, green, cyan, red,
// magenta, brown, white).
constexpr char kAnsiDigit[] = "04261537";

}  // namespace

int ColorAttr(int fore, int back) {
  return fore + 16 * back + (fore > 15 ? 112 : 0);
}

std::string AnsiColor(const DoorState& door, int attribute) {
  if (!door.AnsiMode) return {};
  int fore = ForeOf(attribute);
  const int back = BackOf(attribute);
  std::string sequence = "\x1b[0";
  std::string blink;
  if (fore > 15) {
    blink = ";5";
    fore -= 16;
  }
  if (fore > 7) {
    sequence += ";1";
    fore -= 8;
  }
  sequence += blink;
  if (fore > 0 || back > 0) {
    sequence += {';', '3', kAnsiDigit[fore & 7], ';', '4', kAnsiDigit[back]};
  }
  return sequence + "m";
}

std::string AnsiLocate(const DoorState& door, int row, int col) {
  if (!door.AnsiMode) return {};
  if (row == 0 || col == 0) return "\x1b[H";
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

void SetCurrentColour(DoorState& door, Attribute attribute) {
  if (attribute == kSameColour) return;
  door.CurFore = ForeOf(attribute.value);
  door.CurBack = BackOf(attribute.value);
}

void ShowBoth(DoorState& door, std::string_view bytes) {
  if (!door.LocalMode) CallerSend(door, bytes);
  // The local screen moves its cursor back with a cursor sequence.
  std::string local;
  local.reserve(bytes.size());
  for (const char c : bytes) {
    if (c == '\b') {
      local += "\x1b[D";
    } else {
      local += c;
    }
  }
  door.io.LocalPrint(local);
}

void ColorPrint(DoorState& door, Attribute attribute, Newline newline, std::string_view text) {
  if (door.AnsiMode) SetCurrentColour(door, attribute);
  std::string output;
  if (attribute != kSameColour) output = AnsiColor(door, ColorAttr(door.CurFore, door.CurBack));
  output += text;
  CheckCarrier(door);
  if (newline == Newline::Yes) output += CrLf;
  ShowBoth(door, output);
}

void ClearScreen(DoorState& door) {
  ShowBoth(door, "\f");
}

void ClearLocalScreen(DoorState& door) {
  door.io.LocalPrint("\f");
}

std::string CenterText(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  if (length == 0 || width <= 0 || length >= width) return {};
  std::string field(static_cast<size_t>(width), ' ');
  field.replace(static_cast<size_t>((width - length) / 2), text.size(), text);
  return field;
}

}  // namespace door
