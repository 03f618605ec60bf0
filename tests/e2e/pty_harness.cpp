#include "pty_harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, 100);
        continue;
      }
      throw std::runtime_error(std::string("pty write failed: ") + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// Appends what can be read now; false when the side is closed or hung up.
bool ReadAvailable(int fd, std::string& output) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return got < 0 && errno == EAGAIN;
  }
}

int MillisLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

}  // namespace

Pty::Pty() {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  char name[256] = {};
  if (::openpty(&controller_, &subordinate_, name, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
  }
  path_ = name;
  ::fcntl(controller_, F_SETFD, FD_CLOEXEC);
  ::fcntl(subordinate_, F_SETFD, FD_CLOEXEC);
  ::fcntl(controller_, F_SETFL, ::fcntl(controller_, F_GETFL) | O_NONBLOCK);
}

void Pty::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(controller_, TIOCSWINSZ, &size);
}

Pty::~Pty() {
  CloseController();
  if (subordinate_ >= 0) ::close(subordinate_);
}

void Pty::MakeRaw() {
  termios mode{};
  ::tcgetattr(subordinate_, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(subordinate_, TCSANOW, &mode);
}

void Pty::CloseController() {
  if (controller_ >= 0) ::close(controller_);
  controller_ = -1;
}

double ProgramEnd::CpuMillis() const {
  const auto millis = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return millis(usage.ru_utime) + millis(usage.ru_stime);
}

PtySession::PtySession() : PtySession(Options{}) {}

PtySession::PtySession(Options options) : options_(std::move(options)) {
  if (options_.rawConsole) console_.MakeRaw();
  if (options_.consoleRows != TerminalScreen::kRows ||
      options_.consoleCols != TerminalScreen::kCols) {
    console_.Resize(options_.consoleRows, options_.consoleCols);
    screen_.Resize(options_.consoleRows, options_.consoleCols);
  }
  if (options_.withLine) {
    line_.emplace();
    line_->MakeRaw();
  }
}

PtySession::~PtySession() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (lineFd_ >= 0) ::close(lineFd_);
  std::error_code ignored;
  if (!programCopyDir_.empty()) std::filesystem::remove_all(programCopyDir_, ignored);
}

void PtySession::StallConsole(bool stalled) {
  consoleStalled_ = stalled;
  if (!stalled) return;
  const int fd = ::open(console_.path().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the console pty to fill it");
  const std::string filler(4096, '.');
  while (::write(fd, filler.data(), filler.size()) > 0) {
  }
  ::close(fd);
}

// A copy of the program that any user can run: the build tree may be out of
// reach of the unprivileged user the program is run as.
std::string PtySession::ProgramForUser(const std::string& program) {
  if (options_.runAsUser == 0) return program;
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "veilcard-program-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  programCopyDir_ = dir;
  const fs::path copy = fs::path(dir) / fs::path(program).filename();
  fs::copy_file(program, copy);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return copy.string();
}

void PtySession::UseLineDescriptor(int fd) {
  if (lineFd_ >= 0) ::close(lineFd_);
  lineFd_ = fd;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int PtySession::LineSide() const {
  if (lineFd_ >= 0) return lineFd_;
  return line_ ? line_->controller() : -1;
}

const std::string& PtySession::LinePath() const {
  static const std::string none;
  return line_ ? line_->path() : none;
}

bool PtySession::Start(const std::string& program, const std::vector<std::string>& args) {
  // Everything the child needs is built before fork: after it only
  // async-signal-safe calls are made.
  std::vector<std::string> argStrings{ProgramForUser(program)};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : argStrings) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view current(*entry);
    const std::string_view name = current.substr(0, current.find('='));
    const bool replaced = std::any_of(options_.env.begin(), options_.env.end(), [&](const auto& e) {
      return std::string_view(e).substr(0, e.find('=')) == name;
    });
    if (!replaced) envStrings.emplace_back(current);
  }
  envStrings.insert(envStrings.end(), options_.env.begin(), options_.env.end());
  std::vector<char*> envp;
  for (auto& entry : envStrings) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int errors = -1;
  if (!options_.stderrPath.empty()) {
    errors = ::open(options_.stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (errors < 0) return false;
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const int terminal = console_.subordinate();
  const std::vector<std::pair<int, int>> inherit = options_.inherit;
  const char* workDir = options_.workDir.empty() ? nullptr : options_.workDir.c_str();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(report[0]);
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    ::dup2(terminal, 0);
    ::dup2(terminal, 1);
    ::dup2(errors >= 0 ? errors : terminal, 2);
    for (const auto& [from, to] : inherit) {
      if (from == to) {
        ::fcntl(to, F_SETFD, 0);
      } else {
        ::dup2(from, to);
      }
    }
    const bool dropped = options_.runAsUser == 0 ||
                         (::setgroups(0, nullptr) == 0 && ::setgid(options_.runAsGroup) == 0 &&
                          ::setuid(options_.runAsUser) == 0);
    if (dropped && (workDir == nullptr || ::chdir(workDir) == 0))
      ::execve(argv[0], argv.data(), envp.data());
    const int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  if (errors >= 0) ::close(errors);
  if (pid_ < 0) {
    ::close(report[0]);
    return false;
  }
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got > 0) {
    WaitExit();
    return false;
  }
  return true;
}

void PtySession::SendConsole(std::string_view bytes) {
  WriteAll(console_.controller(), bytes);
}

// A long burst may fill the line while the program is itself blocked sending
// to the caller: both sides are read while the burst waits, so neither stalls.
void PtySession::SendLine(std::string_view bytes) {
  const int side = LineSide();
  if (side < 0) throw std::logic_error("no line to send on");
  constexpr size_t kBurst = 256;
  while (!bytes.empty()) {
    const std::string_view part = bytes.substr(0, kBurst);
    const ssize_t written = ::write(side, part.data(), part.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno != EINTR && errno != EAGAIN) {
      throw std::runtime_error(std::string("pty write failed: ") + std::strerror(errno));
    }
    if (ReapIfEnded()) return;  // nobody reads the line any more
    Pump(Millis(20));
  }
}

bool PtySession::WaitConsole(std::string_view text, Millis timeout) {
  return WaitFor(consoleOutput_, consoleMatched_, console_.controller(), text, timeout);
}

bool PtySession::WaitLine(std::string_view text, Millis timeout) {
  return WaitFor(lineOutput_, lineMatched_, LineSide(), text, timeout);
}

bool PtySession::WaitFor(std::string& output, size_t& matched, int fd, std::string_view text,
                         Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const size_t found = output.find(text, matched);
    if (found != std::string::npos) {
      matched = found + text.size();
      return true;
    }
    if (fd < 0 || Clock::now() >= deadline) return false;
    Pump(Millis(MillisLeft(deadline)));
    // A program that has ended sends nothing more once its output is read.
    if (ReapIfEnded()) {
      Pump(Millis(0));
      if (output.find(text, matched) == std::string::npos) return false;
    }
  }
}

bool PtySession::WaitScreen(std::string_view text, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    FeedScreen();
    if (screen_.Shows(text)) return true;
    if (Clock::now() >= deadline) return false;
    if (ReapIfEnded()) {
      Pump(Millis(0));
      FeedScreen();
      return screen_.Shows(text);
    }
    Pump(Millis(MillisLeft(deadline)));
  }
}

void PtySession::ResizeConsole(int rows, int cols) {
  FeedScreen();
  screen_.Resize(rows, cols);
  console_.Resize(rows, cols);
}

const TerminalScreen& PtySession::Screen() {
  FeedScreen();
  return screen_;
}

void PtySession::FeedScreen() {
  screen_.Feed(std::string_view(consoleOutput_).substr(screenFed_));
  screenFed_ = consoleOutput_.size();
}

void PtySession::Collect(Millis duration) {
  const auto deadline = Clock::now() + duration;
  do {
    Pump(Millis(MillisLeft(deadline)));
  } while (Clock::now() < deadline);
}

void PtySession::Pump(Millis wait) {
  pollfd sides[2];
  std::string* outputs[2];
  nfds_t count = 0;
  if (console_.controller() >= 0 && !consoleStalled_) {
    sides[count] = {console_.controller(), POLLIN, 0};
    outputs[count++] = &consoleOutput_;
  }
  if (LineSide() >= 0 && !lineStalled_) {
    sides[count] = {LineSide(), POLLIN, 0};
    outputs[count++] = &lineOutput_;
  }
  // A program that has ended is noticed by the caller's loop within this bound.
  const int bound = Running() ? std::min<int>(static_cast<int>(wait.count()), 20) : 0;
  if (::poll(sides, count, bound) <= 0) return;
  for (nfds_t i = 0; i < count; ++i) {
    if (sides[i].revents != 0) ReadAvailable(sides[i].fd, *outputs[i]);
  }
}

termios PtySession::ConsoleMode() const {
  termios mode{};
  ::tcgetattr(console_.subordinate(), &mode);
  return mode;
}

void PtySession::HangUpLine() {
  if (lineFd_ >= 0) {
    ::close(lineFd_);
    lineFd_ = -1;
  } else if (line_) {
    line_->CloseController();
  }
}

bool PtySession::ReapIfEnded() {
  if (pid_ <= 0 || end_) return end_.has_value();
  int status = 0;
  rusage usage{};
  pid_t got;
  do {
    got = ::wait4(pid_, &status, WNOHANG, &usage);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return false;
  ProgramEnd end;
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  end.usage = usage;
  end_ = end;
  return true;
}

std::optional<ProgramEnd> PtySession::WaitExit(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!ReapIfEnded()) {
    if (Clock::now() >= deadline) return std::nullopt;
    Pump(Millis(MillisLeft(deadline)));
  }
  Pump(Millis(0));
  return end_;
}

bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

}  // namespace e2e
