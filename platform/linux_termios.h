#pragma once

#include <termios.h>

#include <cstdint>

#include "platform/platform.h"

// Translation between the door's line settings and termios, kept free of any
// descriptor so that it can be tested on plain structures.
namespace platform {

// The termios speed constant for a speed in bits per second; B0 for speeds
// without one (the device's speed is then left as it is).
speed_t SpeedConstant(std::int32_t bitsPerSecond);
// Bits per second of a termios speed constant; 0 for B0 and unknown ones.
std::int32_t SpeedValue(speed_t speed);

// Raw mode: no echo, no line editing, no signals from keys, no output
// processing, reads that return at once. Character size and parity untouched.
void MakeRaw(termios& settings);
// The terminal's settings with the door's own changes undone: every flag and
// control character where what the door set differs from what it found is put
// back as found; everything else stays as it is now. With nobody else touching
// the terminal that is exactly what was found; when another program sharing it
// changed it meanwhile (another door that found it raw, say), its changes are
// not undone and nothing is taken for a default.
termios UndoChanges(const termios& now, const termios& found, const termios& set);
// Raw mode plus the line's speed, character format and flow control; modem
// status is watched by the door itself, so the device never waits for carrier
// (CLOCAL) and never hangs up the caller when closed (no HUPCL).
void ApplyLineSettings(termios& settings, const LineSettings& line);
// The speed, data bits, stop bits and parity a device is set to.
PortStatus DescribeSettings(const termios& settings);

}  // namespace platform
