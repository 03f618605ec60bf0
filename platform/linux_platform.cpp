#include "platform/linux_platform.h"

#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/bounded_write.h"
#include "platform/file_access.h"
#include "platform/linux_clock.h"
#include "platform/linux_signals.h"
#include "platform/linux_system_probe.h"

namespace platform {

namespace {

// A line with modem lines is looked at at least this often, so that a carrier
// drop ends a wait even though it raises no event on the descriptor.
constexpr std::int64_t kModemWatchMillis = 1000;
// A console terminal is looked at at least this often, so that a resize whose
// signal came just before a wait began is still redrawn within a second.
constexpr std::int64_t kConsoleWatchMillis = 1000;
// Watchers get at most one screen this often while the door draws; the last
// one is sent when the door next waits.
constexpr std::int64_t kWatchGapMillis = 40;
// How long a report may wait for standard error to take it.
constexpr std::int64_t kStandardErrorMillis = 500;

// Two descriptors on the same file, device or socket.
bool SameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

int PollTimeout(std::int64_t millis) {
  return static_cast<int>(std::clamp<std::int64_t>(millis, 0, INT_MAX));
}

}  // namespace

LinuxPlatform::LinuxPlatform() : keyboard_(console_.IsInteractive() ? STDIN_FILENO : -1) {}

void LinuxPlatform::LocalPrint(std::string_view text) {
  console_.screen().Print(text);
  console_.Refresh();
  ScreenChanged();
}

void LinuxPlatform::VideoWrite(int row, int col, std::string_view text, int attribute) {
  console_.screen().VideoWrite(row, col, text, attribute);
  console_.Refresh();
  ScreenChanged();
}

void LinuxPlatform::SetCursorPosition(int row, int col) {
  console_.screen().SetCursor(row, col);
  console_.Refresh();
  ScreenChanged();
}

void LinuxPlatform::SetCursorVisible(bool visible) {
  console_.screen().SetCursorVisible(visible);
  console_.Refresh();
  ScreenChanged();
}

void LinuxPlatform::ClearWholeScreen() {
  console_.screen().ClearAll();
  console_.Refresh();
  ScreenChanged();
}

std::string LinuxPlatform::ReadLocalKey() {
  if (console_.ReclaimIfContinued()) console_.Refresh();
  return keyboard_.ReadKey(MonotonicMillis());
}

std::string LinuxPlatform::WaitLocalKey() {
  for (;;) {
    if (HangUpSeen()) return "";
    std::string key = ReadLocalKey();
    if (!key.empty()) return key;
    if (keyboard_.fd() < 0) return "\r";
    const auto timer = keyboard_.TimerMillis(MonotonicMillis());
    std::vector<pollfd> fds{{keyboard_.fd(), POLLIN, 0}};
    if (HangUpWakeFd() >= 0) fds.push_back({HangUpWakeFd(), POLLIN, 0});
    PollWithWatchers(fds, timer ? std::min(*timer, kConsoleWatchMillis) : kConsoleWatchMillis);
    console_.Refresh();  // a resize (which also ends the poll early) is drawn here
  }
}

bool LinuxPlatform::HangUpSignalled() {
  return HangUpSeen();
}

// A line on standard I/O takes the console's terminal: the console gives it
// back first and there is no local keyboard any more.
bool LinuxPlatform::OpenLine(const LineSettings& settings) {
  const bool standardIoDevice =
      settings.descriptor < 0 && settings.connectAddress.empty() && settings.device == "STDIO";
  if (standardIoDevice) {
    keyboard_.Detach();
    console_.GoHeadless();
  }
  // A descriptor or connection leaves the console alone: when the board's
  // socket is standard input or output, there is no interactive console anyway.
  if (line_.Open(settings)) return true;
  lastFault_ = FileFaultOf(errno);
  // The line words what is wrong with a handed descriptor or a connection.
  if (!line_.openError().empty()) lastFault_.reason = line_.openError();
  return false;
}

void LinuxPlatform::LeaveConsole() {
  keyboard_.Detach();
  console_.Leave();
}

double LinuxPlatform::SecondsSinceMidnight() {
  return LinuxSecondsSinceMidnight();
}
std::string LinuxPlatform::DateText() {
  return LinuxDateText();
}
std::string LinuxPlatform::TimeText() {
  return LinuxTimeText();
}
std::int64_t LinuxPlatform::MonotonicMillis() {
  return LinuxMonotonicMillis();
}
std::int64_t LinuxPlatform::UnixSeconds() {
  return static_cast<std::int64_t>(time(nullptr));
}
std::uint64_t LinuxPlatform::FreshSeed() {
  return LinuxFreshSeed(seedCounter_);
}

void LinuxPlatform::WaitForInput(std::int64_t maxMillis) {
  if (keyboard_.HasKey() || line_.HasBufferedInput() || HangUpSeen()) return;
  // Looking at carrier may refill an empty buffer; a byte it took must not wait.
  if (line_.IsOpen() && (!line_.Carrier() || line_.HasBufferedInput())) return;
  std::int64_t timeout = maxMillis;
  std::vector<pollfd> fds;
  if (console_.IsInteractive()) timeout = std::min(timeout, kConsoleWatchMillis);
  if (keyboard_.fd() >= 0) {
    fds.push_back(pollfd{keyboard_.fd(), POLLIN, 0});
    if (const auto timer = keyboard_.TimerMillis(MonotonicMillis()))
      timeout = std::min(timeout, *timer);
  }
  if (line_.IsOpen()) {
    fds.push_back(pollfd{line_.readFd(), POLLIN, 0});
    if (line_.HasModemLines()) timeout = std::min(timeout, kModemWatchMillis);
  }
  // The board's hang-up signal wakes the wait at once.
  if (HangUpWakeFd() >= 0) fds.push_back(pollfd{HangUpWakeFd(), POLLIN, 0});
  const int ready = PollWithWatchers(fds, timeout);
  // A keyboard that reports an error or hang-up is looked at now, so that a
  // vanished terminal is dropped instead of waking every wait at once.
  if (ready > 0 && keyboard_.fd() >= 0 && fds[0].revents != 0) keyboard_.Pump(MonotonicMillis());
  console_.Refresh();  // a resize (which also ends the poll early) is drawn here
}

void LinuxPlatform::Sleep(std::int64_t millis) {
  PublishIfChanged();
  if (millis <= 0) return;
  timespec left{static_cast<time_t>(millis / 1000), static_cast<long>(millis % 1000) * 1'000'000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void LinuxPlatform::GiveTimeSlice() {
  sched_yield();
}

std::optional<std::string> LinuxPlatform::ReadFile(const std::string& path) {
  return ReadWholeFile(path, lastFault_);
}

bool LinuxPlatform::AppendFile(const std::string& path, std::string_view bytes) {
  return AppendWholeFile(path, bytes, lastFault_);
}

void LinuxPlatform::OpenWatchPoint() {
  if (!watch_.IsOpen()) watch_.Open(LinuxHostName(), static_cast<int>(getpid()));
}

void LinuxPlatform::SetWatchInfo(const WatchInfo& info) {
  WatchInfo withPid = info;
  withPid.pid = static_cast<int>(getpid());
  watch_.SetInfo(withPid);
}

void LinuxPlatform::ScreenChanged() {
  screenChanged_ = true;
  if (watch_.HasWatchers() && MonotonicMillis() - lastPublished_ >= kWatchGapMillis)
    PublishIfChanged();
}

void LinuxPlatform::PublishIfChanged() {
  if (!screenChanged_ || !watch_.HasWatchers()) return;
  screenChanged_ = false;
  lastPublished_ = MonotonicMillis();
  watch_.Publish(console_.screen());
}

int LinuxPlatform::PollWithWatchers(std::vector<pollfd>& fds, std::int64_t timeout) {
  PublishIfChanged();
  const std::size_t own = fds.size();
  watch_.AddToPoll(fds);
  const int ready = poll(fds.data(), fds.size(), PollTimeout(timeout));
  if (ready > 0 && fds.size() > own) {
    watch_.Service(std::vector<pollfd>(fds.begin() + static_cast<std::ptrdiff_t>(own), fds.end()),
                   console_.screen());
  }
  fds.resize(own);
  return ready;
}

// Standard error stays silent where its text would reach the caller (the open
// line, or standard input that a line on standard I/O would take) or would
// scribble over the local screen, which shows the report already.
void LinuxPlatform::WriteStandardError(std::string_view text) {
  if (line_.IsOpen() &&
      (SameFile(STDERR_FILENO, line_.readFd()) || SameFile(STDERR_FILENO, line_.writeFd())))
    return;
  if (!line_.IsOpen() && !console_.IsInteractive() && SameFile(STDERR_FILENO, STDIN_FILENO)) return;
  if (console_.IsInteractive() && SameFile(STDERR_FILENO, STDOUT_FILENO)) return;
  // A board that never reads the door's standard error must not hold it.
  WriteWithin(STDERR_FILENO, text, MonotonicMillis() + kStandardErrorMillis);
}

}  // namespace platform
