#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

// The caller's line on Linux: a serial device, a pty or socket given by path,
// the door's own standard input and output ("STDIO"), a descriptor the board
// left open for the door, or a TCP connection the door opens itself.
namespace platform {

class LinuxLine {
 public:
  LinuxLine() = default;
  ~LinuxLine() { Close(); }
  LinuxLine(const LinuxLine&) = delete;
  LinuxLine& operator=(const LinuxLine&) = delete;

  bool Open(const LineSettings& settings);
  void Close();
  bool IsOpen() const { return readFd_ >= 0; }
  // Writes everything, waiting while the device is full; drops the rest at
  // once when the far end hangs up or a modem loses carrier.
  void Send(std::string_view bytes);
  // -1 when no byte waits. The line is read only as its bytes are used, a small
  // buffer at a time: what a fast sender sends beyond that waits in the kernel,
  // whose flow control then slows the sender.
  int ReadByte();
  // Modem DCD where the device has modem lines; elsewhere true until the far
  // end hangs up (EOF, EIO, POLLHUP, POLLRDHUP, EPIPE) or SIGHUP arrives.
  // Looking never moves more than the small buffer's worth off the line.
  bool Carrier();
  // A send gives up at this monotonic moment (0: never) and the line counts as
  // stalled from then on: its caller has stopped reading.
  void SetSendDeadline(std::int64_t monotonicMillis) { sendDeadline_ = monotonicMillis; }
  bool Stalled() const { return stalled_; }
  // A TCP socket (IPv4 or IPv6) on both descriptors that the door did not
  // connect itself.
  bool IsHandedTcpSocket() const;

  int readFd() const { return readFd_; }                       // -1 when closed
  const std::string& openError() const { return openError_; }  // why Open failed
  int writeFd() const { return writeFd_; }
  bool HasModemLines() const { return hasModemLines_; }
  bool HasBufferedInput() const { return next_ < end_; }

 private:
  bool OpenDevice(const LineSettings& settings);
  bool OpenStandardIo();
  bool OpenDescriptor(const LineSettings& settings);
  bool OpenConnection(const std::string& address, std::int64_t deadline);
  ssize_t WriteSome(std::string_view bytes);
  void MakeTerminalRaw(int fd);
  void Fill();
  void WatchForHangUp();
  bool WaitWritable();
  bool ModemCarrier();

  int readFd_ = -1;
  int writeFd_ = -1;
  bool ownsFd_ = false;    // a device we opened (standard I/O and inherited ones stay open)
  bool isSocket_ = false;  // sends use send(): no SIGPIPE, never blocking
  // A connection the door opened itself (--connect): the board has already
  // dealt with telnet or SSH, so the bytes on it are the caller's own.
  bool connectedByDoor_ = false;
  std::string openError_;
  bool hasModemLines_ = false;
  bool hungUp_ = false;
  bool stalled_ = false;
  std::int64_t sendDeadline_ = 0;
  std::optional<termios> savedRead_;   // settings to restore on close
  std::optional<termios> savedWrite_;  // standard output's, when another terminal
  // Bytes read from the line and not yet used: buffer_[next_, end_).
  std::array<char, 256> buffer_{};
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::int64_t lastWatch_ = 0;  // when carrier last asked the kernel (monotonic)
};

// Speed, character format and carrier of a device that need not be open; all
// zeros when it cannot be opened. "STDIO" is the door's standard input.
PortStatus QueryLinuxPort(const std::string& device);

}  // namespace platform
