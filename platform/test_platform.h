#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/screen_model.h"

// A scripted machine for unit tests of everything above platform/: keys and
// line bytes are queued by the test (optionally arriving at a given monotonic
// time), the clock is fake and only moves when the door waits or sleeps, all
// output is recorded, and the local screen is a ScreenModel to assert on.
//
//   platform::TestPlatform io;
//   io.QueueLocalKey("y");
//   io.QueueLineBytes("hello\r", io.MonotonicMillis() + 70000);  // 70 s later
//   io.QueueLocalKey(platform::TestPlatform::F8);
//   ... run door code ...
//   EXPECT_EQ(io.lineOutput, "...");
//   EXPECT_EQ(io.screen.RowText(24).substr(0, 8), " F8-Exit");
//
// Waiting never blocks: WaitForInput and Sleep advance the fake clock. A wait
// with nothing scripted and no end in sight throws NothingToWaitFor instead of
// hanging the test.
namespace platform {

class TestPlatform : public Platform {
 public:
  static constexpr std::string_view F8{"\0\x42", 2};  // the operator's exit key
  // The two-character form of an extended key: 0 and the scan code.
  static std::string ExtendedKey(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
  }

  // Thrown when the door waits for input that no script will ever deliver.
  struct NothingToWaitFor : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // A status-line style write, recorded in order.
  struct VideoWriteCall {
    int row;
    int col;
    std::string text;
    int attribute;
    bool operator==(const VideoWriteCall&) const = default;
  };

  TestPlatform();

  // Script.
  // A local key ("a", "\r", or an extended key such as F8; a literal "\0\x42"
  // would stop at its NUL, so use F8 or ExtendedKey(0x42)). It is ready at
  // once, or when the monotonic clock reaches atMillis (an absolute time: use
  // io.MonotonicMillis() + 70'000 for "after 70 seconds"). Keys are delivered
  // in queue order, so a key waits for the keys queued before it.
  void QueueLocalKey(std::string_view key, std::optional<std::int64_t> atMillis = std::nullopt);
  // Each character of text as one local key.
  void QueueLocalKeys(std::string_view text, std::optional<std::int64_t> atMillis = std::nullopt);
  // Bytes arriving on the line, all at once or at atMillis (absolute, as for
  // keys). LineReadByte delivers them only while the line is open.
  void QueueLineBytes(std::string_view bytes, std::optional<std::int64_t> atMillis = std::nullopt);
  // Keys and line bytes not yet delivered, whether they have arrived or not.
  std::size_t PendingLocalKeys() const { return localKeys_.size(); }
  std::size_t PendingLineBytes() const { return lineBytes_.size(); }

  // Clock.
  // Sets the wall clock (seconds since midnight, date "MM-DD-YYYY") as of now;
  // the monotonic clock is not changed. Starts at 12:00:00 on 01-15-2026, with
  // the monotonic clock at 1000000 ms.
  void SetClock(double secondsSinceMidnight, std::string date = "01-15-2026");
  // The wall clock in seconds since 1970 (UTC) at the present test time; it
  // moves on with the monotonic clock.
  void SetUnixSeconds(std::int64_t seconds) { unixBase_ = seconds - nowMillis_ / 1000; }
  // Moves both clocks forward (the wall clock wraps at midnight, the date stays).
  void Advance(std::int64_t millis);
  // Fake time WaitForInput may pass with nothing arriving before it gives up
  // (default 48 hours); a wait call count guards waits of 0 ms as well.
  void SetIdleBudget(std::int64_t millis) { idleBudgetMillis_ = millis; }
  void SetSeed(std::uint64_t seed) { seed_ = seed; }  // FreshSeed returns seed, seed+1, ...

  // Line.
  // Whether OpenLine succeeds; a failure is reported as the fault given.
  void SetOpenLineResult(bool ok, FileFault fault = BusyFault()) {
    openLineResult_ = ok;
    openLineFault_ = std::move(fault);
  }
  // Carrier of the open line; a closed line never has carrier.
  void SetCarrier(bool present) { carrier_ = present; }
  // The far end hangs up when the monotonic clock reaches atMillis.
  void DropCarrierAt(std::int64_t atMillis) { carrierDropAt_ = atMillis; }
  // The far end hangs up once this many more bytes have been sent; the byte
  // that would go past it and everything after are lost.
  void DropCarrierAfterBytes(std::size_t bytes) { carrierBytesLeft_ = bytes; }
  // The caller stops reading after this many more bytes: a send that cannot
  // finish waits (the fake clock moves) until the send deadline, then gives up.
  void StopReadingAfterBytes(std::size_t bytes) { readingBytesLeft_ = bytes; }
  std::int64_t lineSendDeadline = 0;  // as the door last set it
  std::int64_t openLineMillis = 0;    // how long each OpenLine takes on the clock
  // What LineIsHandedTcpSocket reports while the line is open.
  void SetLineIsHandedTcpSocket(bool socket) { handedTcpSocket_ = socket; }
  void SetPortStatus(const std::string& device, PortStatus status) { ports_[device] = status; }
  // The board signals a hang-up when the monotonic clock reaches atMillis (now by default).
  void SignalHangUpAt(std::optional<std::int64_t> atMillis = std::nullopt) {
    hangUpAt_ = atMillis.value_or(nowMillis_);
  }

  // Files.
  // A file held by another program for now, and one the system refuses.
  static FileFault BusyFault() {
    return {FileFault::Kind::Busy, "Resource temporarily unavailable"};
  }
  static FileFault DeniedFault() { return {FileFault::Kind::Denied, "Permission denied"}; }
  // The next count ReadFile/AppendFile calls on path fail as if the open failed
  // with the fault given.
  void FailOpens(const std::string& path, int count, FileFault fault = BusyFault()) {
    failOpens_[path] = {count, std::move(fault)};
  }

  // Standard error and the local console.
  bool consoleShown = true;           // what LocalConsoleShown answers
  std::string standardError;          // every byte given to WriteStandardError
  std::vector<WatchInfo> watchInfos;  // every SetWatchInfo, in order

  // Records (public so tests can read and reset them).
  ScreenModel screen;       // the local screen
  std::string lineOutput;   // every byte sent on the line, in order
  std::string localOutput;  // every byte given to LocalPrint, raw
  std::vector<VideoWriteCall> videoWrites;
  std::vector<std::int64_t> sleeps;  // every Sleep duration
  std::optional<LineSettings> lastLineSettings;
  int openLineCalls = 0;
  int closeLineCalls = 0;
  int clearWholeScreenCalls = 0;
  int timeSliceCalls = 0;
  int waitCalls = 0;
  std::vector<std::string> appendedPaths;  // paths of successful AppendFile calls

  // Platform.
  void LocalPrint(std::string_view text) override;
  int CursorRow() override { return screen.cursorRow(); }
  int CursorCol() override { return screen.cursorCol(); }
  void VideoWrite(int row, int col, std::string_view text, int attribute) override;
  void SetCursorPosition(int row, int col) override { screen.SetCursor(row, col); }
  void SetCursorVisible(bool visible) override { screen.SetCursorVisible(visible); }
  void ClearWholeScreen() override;

  std::string ReadLocalKey() override;
  // Takes the next queued key, moving the clock to its arrival when it is
  // scripted for later; throws NothingToWaitFor when none is queued.
  std::string WaitLocalKey() override;

  bool OpenLine(const LineSettings& settings) override;
  void CloseLine() override;
  bool LineIsOpen() override { return lineOpen_; }
  void LineSend(std::string_view bytes) override;
  int LineReadByte() override;
  bool LineCarrier() override;
  bool LineIsHandedTcpSocket() override { return lineOpen_ && handedTcpSocket_; }
  void SetLineSendDeadline(std::int64_t monotonicMillis) override;
  bool LineSendStalled() override { return lineStalled_; }
  PortStatus QueryPort(const std::string& device) override;
  bool HangUpSignalled() override { return hangUpAt_ && nowMillis_ >= *hangUpAt_; }

  double SecondsSinceMidnight() override;
  std::string DateText() override { return date_; }
  std::int64_t UnixSeconds() override { return unixBase_ + nowMillis_ / 1000; }
  std::string TimeText() override;
  std::int64_t MonotonicMillis() override { return nowMillis_; }
  std::uint64_t FreshSeed() override { return seed_++; }

  // Returns at once when input is ready; otherwise moves the clock to the next
  // scripted arrival (or carrier drop) or by maxMillis, whichever comes first.
  void WaitForInput(std::int64_t maxMillis) override;
  void Sleep(std::int64_t millis) override;
  void GiveTimeSlice() override { ++timeSliceCalls; }

  std::optional<std::string> ReadFile(const std::string& path) override;
  bool AppendFile(const std::string& path, std::string_view bytes) override;
  FileFault LastFileFault() override { return lastFault_; }

  void SetWatchInfo(const WatchInfo& info) override { watchInfos.push_back(info); }
  bool LocalConsoleShown() override { return consoleShown; }
  void LeaveConsole() override { consoleShown = false; }
  void WriteStandardError(std::string_view text) override { standardError += text; }

 private:
  struct Failures {
    int count = 0;
    FileFault fault;
  };

  struct Arrival {
    std::int64_t atMillis;
    std::string value;
  };

  bool InputReady() const;
  std::optional<std::int64_t> NextEvent() const;
  bool TakeOpenFailure(const std::string& path);
  void UpdateCarrier();

  std::deque<Arrival> localKeys_;
  std::deque<Arrival> lineBytes_;  // one byte per entry

  std::int64_t nowMillis_ = 1'000'000;
  std::int64_t wallBaseMillis_ = 0;  // monotonic time of the wall clock setting
  double wallBaseSeconds_ = 12 * 3600;
  std::string date_ = "01-15-2026";
  std::int64_t unixBase_ = 1768435200;  // 2026-01-15 00:00:00 UTC
  std::int64_t idleBudgetMillis_ = 48LL * 3600 * 1000;
  std::int64_t idleMillis_ = 0;  // fake time waited since input last arrived
  int idleWaits_ = 0;
  std::uint64_t seed_ = 12345;

  bool openLineResult_ = true;
  bool lineOpen_ = false;
  bool carrier_ = true;
  std::optional<std::int64_t> carrierDropAt_;
  std::optional<std::size_t> carrierBytesLeft_;
  std::optional<std::size_t> readingBytesLeft_;
  bool lineStalled_ = false;
  bool handedTcpSocket_ = false;
  std::map<std::string, PortStatus> ports_;
  std::map<std::string, Failures> failOpens_;
  FileFault openLineFault_ = BusyFault();
  FileFault lastFault_;
  std::optional<std::int64_t> hangUpAt_;
};

}  // namespace platform
