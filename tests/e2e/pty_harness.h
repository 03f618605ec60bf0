#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal_screen.h"

// Drives a program through real pseudo-terminals, as a board and a caller would:
// one pty is the program's console (its stdin, stdout, stderr and controlling
// terminal), another stands for the caller's line, which the program opens by
// path (COM1=<LinePath()>). The test types on either side, waits for expected
// bytes with a deadline, reads the console's terminal mode back, hangs up the
// line and collects the exit status with the child's resource usage.
//
//   e2e::PtySession door;
//   door.Start(VEILCARD_BUILD_DIR "/kit_demo", {door.LinePath()});
//   ASSERT_TRUE(door.WaitLine("Name? "));
//   door.SendLine("Ann\r");
//   ASSERT_TRUE(door.WaitScreen("Hello, Ann"));
//   door.HangUpLine();
//   auto end = door.WaitExit();
//   EXPECT_EQ(end->code, 7);
//
// Every wait polls with a deadline; nothing sleeps and hopes. Both sides are
// read during every wait, so a chatty program never blocks on a full pty.
namespace e2e {

using Millis = std::chrono::milliseconds;
inline constexpr Millis kPatience{10'000};

// One pseudo-terminal pair. The test keeps the controller; programs open the
// subordinate side by its path. Both descriptors are closed on exec.
class Pty {
 public:
  Pty();  // 80 x 25; throws std::runtime_error when no pty can be had
  // A new size in rows and columns; the program on it gets SIGWINCH.
  void Resize(int rows, int cols);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int controller() const { return controller_; }
  int subordinate() const { return subordinate_; }
  const std::string& path() const { return path_; }
  // No echo, no line editing, no CR/LF translation on the subordinate side.
  void MakeRaw();
  void CloseController();

 private:
  int controller_ = -1;
  int subordinate_ = -1;
  std::string path_;
};

// How a started program ended.
struct ProgramEnd {
  bool exited = false;  // false: killed by a signal
  int code = -1;        // exit code when exited
  int signal = 0;       // the signal when killed
  rusage usage{};       // resources the program used
  // User plus system CPU time.
  double CpuMillis() const;
};

class PtySession {
 public:
  struct Options {
    bool withLine = true;          // make a second pty for the caller's line
    bool rawConsole = false;       // start the console raw instead of in the usual cooked mode
    std::string workDir;           // empty: the test's current directory
    std::vector<std::string> env;  // extra NAME=value entries
    int consoleRows = TerminalScreen::kRows;  // the console's size
    int consoleCols = TerminalScreen::kCols;
    // Descriptors the program inherits: {descriptor in the test, its number in the program}.
    std::vector<std::pair<int, int>> inherit;
    std::string stderrPath;  // standard error appended to this file instead of the console
    // With runAsGroup: the program runs as this user (0: as is). The user runs
    // a copy of the program in a directory of its own under /tmp, since the
    // build tree may sit where other users cannot enter (a mode-700 home).
    uid_t runAsUser = 0;
    gid_t runAsGroup = 0;
  };

  PtySession();
  explicit PtySession(Options options);
  ~PtySession();  // kills a program still running and reaps it
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // The line's subordinate path, known before the program starts.
  const std::string& LinePath() const;
  const std::string& ConsolePath() const { return console_.path(); }

  // Starts the program with the console pty as its terminal; false when the
  // program could not be started.
  bool Start(const std::string& program, const std::vector<std::string>& args = {});
  pid_t pid() const { return pid_; }

  // From now on the caller's side is this descriptor (a connected socket, say)
  // instead of the line pty; the session closes it.
  void UseLineDescriptor(int fd);

  void SendConsole(std::string_view bytes);  // keys typed at the local keyboard
  void SendLine(std::string_view bytes);     // bytes from the caller's side

  // Waits until the text has arrived after the end of the last match on that
  // side, and moves the match point past it. False on timeout (or when the side
  // closed first).
  bool WaitConsole(std::string_view text, Millis timeout = kPatience);
  bool WaitLine(std::string_view text, Millis timeout = kPatience);
  // Waits until the console's screen shows the text on one row. The console is
  // drawn with cursor moves, and blanks already on the screen are not sent
  // again, so text with blanks is best looked for on the screen.
  bool WaitScreen(std::string_view text, Millis timeout = kPatience);
  // The console's screen as drawn so far.
  const TerminalScreen& Screen();
  // The operator resizes the console's window: the terminal and the screen
  // read from it take the new size, and the program gets SIGWINCH.
  void ResizeConsole(int rows, int cols);
  // Reads whatever arrives during the time given (for checking that nothing does).
  void Collect(Millis duration);

  // Everything received so far, and what came after the last match.
  const std::string& ConsoleOutput() const { return consoleOutput_; }
  const std::string& LineOutput() const { return lineOutput_; }
  std::string ConsoleSinceMatch() const { return consoleOutput_.substr(consoleMatched_); }
  std::string LineSinceMatch() const { return lineOutput_.substr(lineMatched_); }

  // The console's present terminal mode, as the program left it.
  termios ConsoleMode() const;

  // The caller hangs up: the line's controller (or descriptor) is closed.
  void HangUpLine();
  // The caller stops reading (or reads again): what the program sends then
  // stays in the line until the pty is full.
  void StallLine(bool stalled) { lineStalled_ = stalled; }
  // The operator's terminal stops drawing (or draws again): the console is no
  // longer read, and stalling fills what the pty still had room for, so the
  // program's next write to its console finds none.
  void StallConsole(bool stalled);

  // Waits for the program to end, reading both sides meanwhile.
  std::optional<ProgramEnd> WaitExit(Millis timeout = kPatience);
  bool Running() const { return pid_ > 0 && !end_; }

 private:
  bool WaitFor(std::string& output, size_t& matched, int fd, std::string_view text, Millis timeout);
  // Reads what is ready on either side, waiting at most the time given.
  void Pump(Millis wait);
  bool ReapIfEnded();
  std::string ProgramForUser(const std::string& program);
  void FeedScreen();
  int LineSide() const;  // the caller's end of the line; -1 when none

  Options options_;
  Pty console_;
  std::optional<Pty> line_;
  int lineFd_ = -1;  // the caller's end when it is not the line pty
  pid_t pid_ = -1;
  std::optional<ProgramEnd> end_;
  std::string consoleOutput_;
  std::string lineOutput_;
  size_t consoleMatched_ = 0;
  size_t lineMatched_ = 0;
  TerminalScreen screen_;
  size_t screenFed_ = 0;  // console bytes given to screen_
  bool lineStalled_ = false;
  bool consoleStalled_ = false;
  std::string programCopyDir_;  // the unprivileged user's copy of the program
};

// True when two terminal modes agree in every flag, control character and speed.
bool SameMode(const termios& a, const termios& b);

}  // namespace e2e
