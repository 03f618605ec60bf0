#pragma once

#include <string>
#include <string_view>

#include "door/telnet_filter.h"

// The one place where bytes cross the caller's line: everything the door sends
// the caller and every byte it reads from the caller passes here, so telnet and
// the caller's character set are handled once, below the line editor.
namespace door {

struct DoorState;

enum class TelnetChoice { kAuto, kYes, kNo };  // TELNET=
enum class Charset { kCp437, kUtf8, kAuto };   // CHARSET=

struct CallerLine {
  TelnetChoice telnetChoice = TelnetChoice::kAuto;
  Charset charset = Charset::kCp437;
  bool directDropFile = false;  // DOORFILE=DIRECT: CHARSET=AUTO may ask the terminal
  bool started = false;         // telnet decided and offered
  bool charsetSettled = false;  // CHARSET= applied
  bool telnet = false;          // the line speaks telnet
  bool utf8 = false;            // the caller's terminal takes UTF-8
  bool afterCr = false;         // the last byte read was CR
  TelnetFilter telnetFilter;
};

// The configuration values, in any letter case with blanks around; anything
// else gives the default (AUTO, CP437).
TelnetChoice TelnetChoiceOf(std::string_view value);
Charset CharsetOf(std::string_view value);

// Once the line is open: decides whether it speaks telnet (AUTO: when it is a
// TCP socket the door was handed) and sends the offers. Runs once, before the
// door probes the caller, so a telnet client answers the probe at once.
void StartCallerLine(DoorState& door);

// Once the caller's ANSI setting is known: settles the character set (AUTO:
// asks an ANSI terminal with DOORFILE=DIRECT). Runs once.
void SettleCharset(DoorState& door);

// The bytes as they go on the line: code page 437 as UTF-8 for a UTF-8
// caller, a form feed followed by clear-screen-and-home for an ANSI caller
// (the sequence alone for a UTF-8 caller), 255 doubled on telnet.
std::string EncodeForCaller(const CallerLine& line, bool ansiMode, std::string_view bytes);
void CallerSend(DoorState& door, std::string_view bytes);

// The next byte the caller typed, or -1 when none waits. Telnet commands and
// replies are dealt with here and never come out; a UTF-8 caller's characters
// beyond ASCII are dropped (none is printable for the door); an LF that does
// not follow a CR is Enter (CR). Reads at most a bounded run of line bytes per
// call, so a flood of protocol bytes cannot hold up the session watch.
int CallerReadByte(DoorState& door);

}  // namespace door
