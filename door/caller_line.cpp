#include "door/caller_line.h"

#include "door/ansi_probe.h"
#include "door/door_state.h"
#include "door/drop/fields.h"
#include "door/session_watch.h"
#include "door/text.h"
#include "platform/cp437.h"
#include "platform/cp437_ascii.h"

namespace door {

namespace {

constexpr int kMostBytesPerRead = 4096;
constexpr std::string_view kClearAndHome = "\x1b[2J\x1b[H";
constexpr int kDelete = 127;

// Every send on the line, from its first byte on, ends at the idle limit or
// the session's end: a caller who never reads cannot hold the door.
void SendOnLine(DoorState& door, std::string_view bytes) {
  door.io.SetLineSendDeadline(LineSendDeadline(door));
  door.io.LineSend(bytes);
}

// Enter arrives as CR, as CR LF, as a bare LF (a terminal that ends lines its
// own way) or, on telnet, as CR NUL: each is one CR. Returns -1 for the second
// byte of a pair, which is no key at all.
int FoldLineEnd(CallerLine& line, int byte) {
  const bool secondOfPair = line.afterCr && (byte == '\n' || (byte == 0 && line.telnet));
  line.afterCr = byte == '\r';
  if (secondOfPair) return -1;
  return byte == '\n' ? '\r' : byte;
}

}  // namespace

TelnetChoice TelnetChoiceOf(std::string_view value) {
  const std::string word = UpperCase(TrimBoth(std::string(value)));
  if (word == "YES") return TelnetChoice::kYes;
  if (word == "NO") return TelnetChoice::kNo;
  return TelnetChoice::kAuto;
}

void StartCallerLine(DoorState& door) {
  CallerLine& line = door.callerLine;
  if (line.started) return;
  line.started = true;
  // The idle limit runs from the moment the line is there, so that even the
  // first bytes sent to it have a deadline.
  if (door.IdleDeadline == 0 && !door.TimeCheckOff)
    door.IdleDeadline = ClockNow(door) + door.IdleLimit;
  line.telnet = line.telnetChoice == TelnetChoice::kYes ||
                (line.telnetChoice == TelnetChoice::kAuto && door.io.LineIsHandedTcpSocket());
  if (line.telnet) SendOnLine(door, line.telnetFilter.Start());
}

void SettleCharset(DoorState& door) {
  CallerLine& line = door.callerLine;
  if (line.charsetSettled) return;
  line.charsetSettled = true;
  Charset charset = line.charset;
  if (charset == Charset::kAuto && line.dropCharset) charset = *line.dropCharset;
  // Only a terminal that answers cursor-position requests can be asked.
  if (charset == Charset::kAuto)
    charset = door.AnsiMode && Utf8Probe(door) ? Charset::kUtf8 : Charset::kCp437;
  line.utf8 = charset == Charset::kUtf8;
  line.ascii = charset == Charset::kAscii;
}

std::string EncodeForCaller(const CallerLine& line, bool ansiMode, std::string_view bytes) {
  std::string encoded;
  encoded.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\f') {
      // A caller without ANSI is never sent an escape sequence.
      if (!line.utf8 || !ansiMode) encoded += c;
      if (ansiMode) encoded += kClearAndHome;
    } else if (line.utf8 && byte >= 128) {
      encoded += platform::Cp437Glyph(byte);
    } else if (line.ascii && byte >= 128) {
      encoded += platform::Cp437Ascii(byte);
    } else {
      encoded += c;
    }
  }
  return line.telnet ? TelnetFilter::Escape(encoded) : encoded;
}

void CallerSend(DoorState& door, std::string_view bytes) {
  const CallerLine& line = door.callerLine;
  if (!line.utf8 && !line.ascii && !line.telnet &&
      (!door.AnsiMode || bytes.find('\f') == bytes.npos)) {
    SendOnLine(door, bytes);  // code page 437 as it is, the usual case
    return;
  }
  SendOnLine(door, EncodeForCaller(line, door.AnsiMode, bytes));
}

int CallerReadByte(DoorState& door) {
  CallerLine& line = door.callerLine;
  if (!line.heldInput.empty()) {
    const auto held = static_cast<unsigned char>(line.heldInput.front());
    line.heldInput.erase(0, 1);
    return held;
  }
  for (int count = 0; count < kMostBytesPerRead; ++count) {
    int byte = door.io.LineReadByte();
    if (byte < 0) return -1;
    if (line.telnet) {
      std::string replies;
      byte = line.telnetFilter.Feed(static_cast<unsigned char>(byte), replies);
      if (!replies.empty()) SendOnLine(door, replies);
      if (byte < 0) continue;
    }
    byte = FoldLineEnd(line, byte);
    if (byte < 0) continue;
    // Every byte of a UTF-8 character beyond ASCII is 128 or more.
    if ((line.utf8 || line.ascii) && byte >= 128) continue;
    // Most terminals send DEL for their Backspace key; the door's rubout is BS.
    if (byte == kDelete) return '\b';
    return byte;
  }
  return -1;
}

}  // namespace door
