#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Everything the door needs of the machine: the local console and keyboard, the
// caller's line, the clock, waiting, and whole-file access to files that other
// nodes may hold. Nothing above platform/ touches terminals, descriptors or clocks.
// Two kinds of file access sit outside this interface, so a test platform's
// faults do not reach them: finding files by name (door/file_names.cpp and
// door/config_file.cpp list directories and test whether a file exists with
// std::filesystem), and the statistics file's locked read-modify-write
// (reading/stats_file.cpp holds a platform::LockedFile on the real file system).
namespace platform {

// The present state of a serial device; every field reads 0 when there is no device.
struct PortStatus {
  bool carrier = false;
  std::int32_t speed = 0;
  int dataBits = 0;
  int stopBits = 0;
  int parity = 0;  // 0 none, 1 odd, 2 even
  bool operator==(const PortStatus&) const = default;
};

// How to open the caller's line.
struct LineSettings {
  std::string device;                // a device path, or "STDIO" for standard input and output
  std::int32_t speed = 0;            // 0 leaves the device's speed as it is
  char parity = 'N';                 // N, O or E
  int dataBits = 8;                  // 5 to 8
  int stopBits = 1;                  // 1 or 2
  bool ignoreClearToSend = false;    // CS
  bool ignoreDataSetReady = false;   // DS
  bool ignoreCarrierDetect = false;  // CD: do not wait for carrier while opening
  bool reportParityErrors = false;   // PE
  // An open descriptor the door inherited, used instead of the device: a
  // socket when descriptorIsSocket, else a serial device the board opened.
  int descriptor = -1;
  bool descriptorIsSocket = false;
  // HOST:PORT (a name or address; [v6]:PORT) of a TCP port the door connects
  // to, used instead of the device.
  std::string connectAddress;
  // The monotonic moment by which the connection must be made (0: a few
  // seconds from now); one attempt at one address never waits past it.
  std::int64_t connectDeadline = 0;
  bool operator==(const LineSettings&) const = default;
};

// Why a file or device could not be opened, read or written.
struct FileFault {
  enum class Kind {
    None,
    Busy,      // held by another program for now: trying again later may work
    NotFound,  // no such file or device
    Denied,    // no permission, or a read-only file system
    NotAFile,  // a directory where a file was expected
    NoSpace,   // the disk or the quota is full
    Other,
  };
  Kind kind = Kind::None;
  std::string reason;  // the system's words, such as "Permission denied"
  bool operator==(const FileFault&) const = default;
};

// The door's state for the listing of running doors (`veilcard --watch`).
struct WatchInfo {
  int pid = 0;
  std::string caller;    // the caller's name; empty before it is known
  std::string line;      // where the caller is: "COM1", "socket", "local"
  int minutesLeft = -1;  // -1 when there is no limit
  std::string activity;  // which prompt or layout the caller is at
  bool operator==(const WatchInfo&) const = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Local screen, 80 x 25. Rows 1-23 are the text window, rows 24-25 the status
  // lines. Text is code page 437 with ANSI sequences; a form feed clears rows
  // 1-23 and homes the cursor; the cursor never rests on rows 24-25 after a
  // print (the window scrolls instead).
  virtual void LocalPrint(std::string_view text) = 0;
  virtual int CursorRow() = 0;  // 1-based
  virtual int CursorCol() = 0;  // 1-based
  // Puts text with an attribute straight into the screen from (row, col),
  // without moving the cursor or scrolling.
  virtual void VideoWrite(int row, int col, std::string_view text, int attribute) = 0;
  virtual void SetCursorPosition(int row, int col) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void ClearWholeScreen() = 0;  // status lines included

  // Local keyboard. One key, or "" when none waits. Extended keys are two
  // characters: 0 and the scan code (F8 is "\0\x42"). Never waits.
  virtual std::string ReadLocalKey() = 0;
  // Waits for one local key, as long as it takes (used only where the door
  // deliberately ignores the clock, such as the start-up help); "" once the
  // board signals a hang-up.
  virtual std::string WaitLocalKey() = 0;

  // The caller's line. One line at a time.
  // False when the line could not be opened: LastFileFault says why, in the
  // system's words ("Connection refused") or what is wrong with a handed
  // descriptor ("is not a socket", "is a listening socket"). A handed
  // descriptor, standard I/O that is a socket included, must be a connected
  // stream.
  virtual bool OpenLine(const LineSettings& settings) = 0;
  virtual void CloseLine() = 0;
  virtual bool LineIsOpen() = 0;
  // Sends bytes untranslated. Once the far end is gone nothing more is sent.
  virtual void LineSend(std::string_view bytes) = 0;
  virtual int LineReadByte() = 0;  // -1 when no byte waits
  // Carrier on the open line: the modem's DCD on a device with modem lines;
  // on ptys, sockets and standard I/O, until the far end hangs up.
  virtual bool LineCarrier() = 0;
  // True when the open line is a TCP socket the door was handed (standard I/O
  // or an inherited descriptor), where a telnet client may be at the far end;
  // false for ptys, serial devices, pipes, Unix sockets and connections the
  // door made itself.
  virtual bool LineIsHandedTcpSocket() = 0;
  // The monotonic moment by which a send must be done (0: none). A caller who
  // stops reading must not hold the door past its limits: bytes the line has
  // not taken by then are dropped, and the line counts as stalled from then on.
  virtual void SetLineSendDeadline(std::int64_t monotonicMillis) = 0;
  // True once a send gave up at its deadline because the caller stopped reading.
  virtual bool LineSendStalled() = 0;
  // Present settings and carrier of a device that is not necessarily open.
  virtual PortStatus QueryPort(const std::string& device) = 0;
  // True once the board has told the door to end (SIGHUP or SIGTERM): the
  // caller is gone, as when the carrier drops, in a local session too.
  virtual bool HangUpSignalled() = 0;

  // Clock. Wall-clock values are for display and logs; every deadline runs on
  // the monotonic clock.
  virtual double SecondsSinceMidnight() = 0;  // wall clock, with fractions
  virtual std::string DateText() = 0;         // "MM-DD-YYYY"
  virtual std::string TimeText() = 0;         // "HH:MM:SS"
  virtual std::int64_t MonotonicMillis() = 0;
  // Wall-clock seconds since 1970 in UTC, for deadlines a board writes as dates.
  virtual std::int64_t UnixSeconds() = 0;
  // A value that differs from call to call, even within one clock tick, to seed
  // random draws.
  virtual std::uint64_t FreshSeed() = 0;

  // Blocks until a local key or a line byte may be waiting, the far end hangs
  // up, the board signals a hang-up, or maxMillis pass. Never spins.
  virtual void WaitForInput(std::int64_t maxMillis) = 0;
  virtual void Sleep(std::int64_t millis) = 0;
  // Releases the rest of the time slice to other programs.
  virtual void GiveTimeSlice() = 0;

  // Whole-file access for files that another node may hold open. ReadFile gives
  // nullopt when the file cannot be opened; AppendFile writes all bytes in one
  // write under an exclusive fcntl lock, and returns false on any failure.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  virtual bool AppendFile(const std::string& path, std::string_view bytes) = 0;
  // Why the last ReadFile, AppendFile or OpenLine that failed did so.
  virtual FileFault LastFileFault() = 0;

  // Lets the sysop watch the local screen from another terminal of this host
  // (`veilcard --watch`), from the door directory; called once the door knows
  // it runs there. Nothing happens where that is not possible.
  virtual void OpenWatchPoint() {}
  // What the watchers' listing shows of this door; the process number is filled in.
  virtual void SetWatchInfo(const WatchInfo& info) { static_cast<void>(info); }

  // True while an operator's terminal shows the local screen.
  virtual bool LocalConsoleShown() = 0;
  // No local console from now on, even with a terminal there: the terminal is
  // given back exactly as it was found, and the screen lives on as a model only.
  virtual void LeaveConsole() = 0;
  // Writes text to standard error, for reports that nobody might see otherwise;
  // nothing is written when standard error is the caller's line or the
  // terminal the local screen is drawn on.
  virtual void WriteStandardError(std::string_view text) = 0;
};

}  // namespace platform
