#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "door/charset.h"
#include "door/telnet_filter.h"

// The one place where bytes cross the caller's line: everything the door sends
// the caller and every byte it reads from the caller passes here, so telnet and
// the caller's character set are handled once, below the line editor.
namespace door {

struct DoorState;

enum class TelnetChoice { kAuto, kYes, kNo };  // TELNET=

struct CallerLine {
  TelnetChoice telnetChoice = TelnetChoice::kAuto;
  Charset charset = Charset::kAuto;
  // The character set the drop file names for the caller's terminal, if any.
  std::optional<Charset> dropCharset;
  bool started = false;         // telnet decided and offered
  bool charsetSettled = false;  // CHARSET= applied
  bool telnet = false;          // the line speaks telnet
  bool utf8 = false;            // the caller's terminal takes UTF-8
  bool ascii = false;           // the caller is sent 7-bit text only
  bool afterCr = false;         // the last byte read was CR: an LF now ends the same line
  // Cursor-position requests sent whose reports have not come back yet.
  int cursorReportsOwed = 0;
  // What the caller typed while the door waited for a terminal's report: read
  // before anything new on the line.
  std::string heldInput;
  TelnetFilter telnetFilter;
};

// The configuration value, in any letter case with blanks around; anything
// else gives the default (AUTO).
TelnetChoice TelnetChoiceOf(std::string_view value);

// Once the line is open: decides whether it speaks telnet (AUTO: when it is a
// TCP socket the door was handed) and sends the offers. Runs once, before the
// door probes the caller, so a telnet client answers the probe at once.
void StartCallerLine(DoorState& door);

// Once the caller's ANSI setting is known: settles the character set. AUTO
// takes the drop file's character set where it names one, else asks an ANSI
// caller's terminal, else CP437. Runs once.
void SettleCharset(DoorState& door);

// The bytes as they go on the line: code page 437 as UTF-8 for a UTF-8
// caller and as plain stand-ins for an ASCII one, a form feed followed by
// clear-screen-and-home for an ANSI caller (the sequence alone for a UTF-8
// ANSI caller), 255 doubled on telnet.
std::string EncodeForCaller(const CallerLine& line, bool ansiMode, std::string_view bytes);
void CallerSend(DoorState& door, std::string_view bytes);

// The next byte the caller typed, or -1 when none waits. Telnet commands and
// replies are dealt with here and never come out; a UTF-8 or ASCII caller's characters
// beyond ASCII are dropped (none is printable for the door); CR, CR LF, a bare
// LF and (on telnet) CR NUL are each one Enter (CR), and DEL is Backspace (BS). Reads at most a
// bounded run of line bytes per call, so a flood of protocol bytes cannot hold up the session
// watch.
int CallerReadByte(DoorState& door);

}  // namespace door
