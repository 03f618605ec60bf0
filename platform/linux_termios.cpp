#include "platform/linux_termios.h"

namespace platform {

namespace {

struct SpeedPair {
  std::int32_t bitsPerSecond;
  speed_t constant;
};

constexpr SpeedPair kSpeeds[] = {
    {110, B110},     {150, B150},       {300, B300},       {600, B600},     {1200, B1200},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

tcflag_t CharacterSize(int dataBits) {
  switch (dataBits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

}  // namespace

speed_t SpeedConstant(std::int32_t bitsPerSecond) {
  for (const SpeedPair& pair : kSpeeds)
    if (pair.bitsPerSecond == bitsPerSecond) return pair.constant;
  return B0;
}

std::int32_t SpeedValue(speed_t speed) {
  for (const SpeedPair& pair : kSpeeds)
    if (pair.constant == speed) return pair.bitsPerSecond;
  return 0;
}

void MakeRaw(termios& s) {
  s.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                      IXON | IXOFF);
  s.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  s.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  s.c_cc[VMIN] = 0;
  s.c_cc[VTIME] = 0;
}

termios UndoChanges(const termios& now, const termios& found, const termios& set) {
  termios back = now;
  const auto undo = [](tcflag_t current, tcflag_t before, tcflag_t changed) {
    const tcflag_t mask = before ^ changed;
    return static_cast<tcflag_t>((current & ~mask) | (before & mask));
  };
  back.c_iflag = undo(now.c_iflag, found.c_iflag, set.c_iflag);
  back.c_oflag = undo(now.c_oflag, found.c_oflag, set.c_oflag);
  back.c_cflag = undo(now.c_cflag, found.c_cflag, set.c_cflag);
  back.c_lflag = undo(now.c_lflag, found.c_lflag, set.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i)
    if (found.c_cc[i] != set.c_cc[i]) back.c_cc[i] = found.c_cc[i];
  return back;
}

void ApplyLineSettings(termios& s, const LineSettings& line) {
  MakeRaw(s);
  s.c_iflag &= ~static_cast<tcflag_t>(INPCK);
  s.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
  s.c_cflag |= CREAD | CLOCAL | CharacterSize(line.dataBits);
  if (line.parity == 'E' || line.parity == 'O') {
    s.c_cflag |= PARENB;
    if (line.parity == 'O') s.c_cflag |= PARODD;
    if (line.reportParityErrors) s.c_iflag |= INPCK;
  }
  if (line.stopBits == 2) s.c_cflag |= CSTOPB;
  // Hardware flow control unless told not to wait for clear-to-send.
  if (!line.ignoreClearToSend) s.c_cflag |= CRTSCTS;
  const speed_t speed = SpeedConstant(line.speed);
  if (speed != B0) {
    cfsetispeed(&s, speed);
    cfsetospeed(&s, speed);
  }
}

PortStatus DescribeSettings(const termios& s) {
  PortStatus status;
  status.speed = SpeedValue(cfgetospeed(&s));
  switch (s.c_cflag & CSIZE) {
    case CS5:
      status.dataBits = 5;
      break;
    case CS6:
      status.dataBits = 6;
      break;
    case CS7:
      status.dataBits = 7;
      break;
    default:
      status.dataBits = 8;
      break;
  }
  status.stopBits = (s.c_cflag & CSTOPB) ? 2 : 1;
  status.parity = (s.c_cflag & PARENB) ? ((s.c_cflag & PARODD) ? 1 : 2) : 0;
  return status;
}

}  // namespace platform
