#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux_console.h"
#include "platform/linux_keyboard.h"
#include "platform/linux_line.h"
#include "platform/platform.h"
#include "platform/watch_point.h"

// The door's machine on Linux: the console terminal (or none), its keyboard,
// the caller's line, the clocks and the file system. Make one in main; its
// destructor gives the terminal and the line back.
namespace platform {

class LinuxPlatform final : public Platform {
 public:
  LinuxPlatform();
  ~LinuxPlatform() override = default;

  void LocalPrint(std::string_view text) override;
  int CursorRow() override { return console_.screen().cursorRow(); }
  int CursorCol() override { return console_.screen().cursorCol(); }
  void VideoWrite(int row, int col, std::string_view text, int attribute) override;
  void SetCursorPosition(int row, int col) override;
  void SetCursorVisible(bool visible) override;
  void ClearWholeScreen() override;

  std::string ReadLocalKey() override;
  // Without a keyboard (headless, or a line on standard I/O) there is nobody to
  // wait for: Enter comes back at once.
  std::string WaitLocalKey() override;

  bool OpenLine(const LineSettings& settings) override;
  void CloseLine() override { line_.Close(); }
  bool LineIsOpen() override { return line_.IsOpen(); }
  void LineSend(std::string_view bytes) override { line_.Send(bytes); }
  int LineReadByte() override { return line_.ReadByte(); }
  bool LineCarrier() override { return line_.Carrier(); }
  bool LineIsHandedTcpSocket() override { return line_.IsHandedTcpSocket(); }
  void SetLineSendDeadline(std::int64_t monotonicMillis) override {
    line_.SetSendDeadline(monotonicMillis);
  }
  bool LineSendStalled() override { return line_.Stalled(); }
  PortStatus QueryPort(const std::string& device) override { return QueryLinuxPort(device); }
  bool HangUpSignalled() override;

  double SecondsSinceMidnight() override;
  std::string DateText() override;
  std::string TimeText() override;
  std::int64_t MonotonicMillis() override;
  std::int64_t UnixSeconds() override;
  std::uint64_t FreshSeed() override;

  void WaitForInput(std::int64_t maxMillis) override;
  void Sleep(std::int64_t millis) override;
  void GiveTimeSlice() override;

  std::optional<std::string> ReadFile(const std::string& path) override;
  bool AppendFile(const std::string& path, std::string_view bytes) override;
  FileFault LastFileFault() override { return lastFault_; }

  void OpenWatchPoint() override;
  void SetWatchInfo(const WatchInfo& info) override;

  bool LocalConsoleShown() override { return console_.IsInteractive(); }
  void LeaveConsole() override;
  void WriteStandardError(std::string_view text) override;

  // The model behind the local console (for diagnostics and tests).
  const ScreenModel& screen() { return console_.screen(); }

 private:
  // The screen changed: watchers get it now, or at the next wait when the
  // door is drawing faster than a screen every kWatchGapMillis.
  void ScreenChanged();
  void PublishIfChanged();
  // The poll of a wait with the watch socket in it, then its service.
  int PollWithWatchers(std::vector<pollfd>& fds, std::int64_t timeout);

  // Members are destroyed in reverse order: the line closes before the
  // console gives its terminal back.
  LinuxConsole console_;
  LinuxKeyboard keyboard_;
  LinuxLine line_;
  std::uint64_t seedCounter_ = 0;
  FileFault lastFault_;
  WatchPoint watch_;
  bool screenChanged_ = false;
  std::int64_t lastPublished_ = 0;
};

}  // namespace platform
