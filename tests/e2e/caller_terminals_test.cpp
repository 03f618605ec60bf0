#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door_files.h"
#include "pty_harness.h"
#include "terminal_screen.h"

// Callers on the terminals and connections of today's boards, through the real
// program: a telnet client on a TCP socket handed over as standard I/O, a
// UTF-8 terminal, a terminal whose Enter is a bare LF, and terminals that take
// a form feed for a line feed.
namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#define B(literal) std::string(literal, sizeof(literal) - 1)
constexpr char kIac = '\xff';

// The caller's side of a connection: what the door sent so far, and a way to
// type. Waits look for texts after the last match.
class CallerSide {
 public:
  virtual ~CallerSide() = default;
  virtual void Send(std::string_view bytes) = 0;
  virtual const std::string& Output() = 0;
  virtual void Pump(Millis wait) = 0;

  // The index of the first of the texts to arrive after the last match, or -1
  // when none does in time.
  int WaitAny(const std::vector<std::string_view>& texts, Millis timeout = kPatience) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const std::string& output = Output();
      size_t first = std::string::npos;
      int found = -1;
      for (size_t i = 0; i < texts.size(); ++i) {
        const size_t at = output.find(texts[i], matched_);
        if (at < first) first = at, found = static_cast<int>(i);
      }
      if (found >= 0) {
        matched_ = first + texts[static_cast<size_t>(found)].size();
        return found;
      }
      if (Clock::now() >= deadline) return -1;
      Pump(Millis(20));
    }
  }
  bool Wait(std::string_view text) { return WaitAny({text}) == 0; }

 private:
  size_t matched_ = 0;
};

// The line of a door started in a PtySession.
class PtyCaller : public CallerSide {
 public:
  explicit PtyCaller(PtySession& door) : door_(door) {}
  void Send(std::string_view bytes) override { door_.SendLine(bytes); }
  const std::string& Output() override { return door_.LineOutput(); }
  void Pump(Millis wait) override { door_.Collect(wait); }

 private:
  PtySession& door_;
};

// A telnet client on a TCP connection over the loopback, whose other end the
// door gets as its standard input and output, as inetd or
// systemd-socket-activate --inetd hand it over. At connect the client asks for
// what real clients ask for and sends its terminal type and window size; it
// agrees to the door's echo, go-ahead and binary offers.
class TelnetCaller : public CallerSide {
 public:
  TelnetCaller() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no loopback listener");
    }
    client_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("no loopback connection");
    }
    doorEnd_ = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(listener);
    ::fcntl(client_, F_SETFL, ::fcntl(client_, F_GETFL) | O_NONBLOCK);
  }
  ~TelnetCaller() override {
    if (pid_ > 0 && !end_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (client_ >= 0) ::close(client_);
    if (doorEnd_ >= 0) ::close(doorEnd_);
  }

  // Starts the program in the folder with the connection as its standard input
  // and output and nothing on standard error.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const fs::path& folder) {
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    const std::string where = folder.string();
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      if (::chdir(where.c_str()) != 0) _exit(126);
      ::dup2(doorEnd_, STDIN_FILENO);
      ::dup2(doorEnd_, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::setsid();  // no controlling terminal, as under inetd
      ::execv(argv[0], argv.data());
      _exit(127);
    }
    ::close(doorEnd_);
    doorEnd_ = -1;
    return true;
  }

  void Connect() {
    Send(
        B("\xff\xfb\x18"                          // WILL TERMINAL-TYPE
          "\xff\xfb\x1f"                          // WILL NAWS
          "\xff\xfd\x03"                          // DO SUPPRESS-GO-AHEAD
          "\xff\xfb\x22"                          // WILL LINEMODE
          "\xff\xfd\x01"                          // DO ECHO
          "\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0"  // window 80 x 25
          "\xff\xfa\x18\x00"
          "ANSI\xff\xf0"));  // terminal type
  }

  void Send(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<size_t>(sent));
      } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        return;
      } else {
        Pump(Millis(10));
      }
    }
  }
  const std::string& Output() override { return text_; }
  void Pump(Millis wait) override {
    pollfd p{client_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
    for (ssize_t i = 0; i < got; ++i) Receive(buffer[i]);
  }

  // Everything the door sent, protocol included, and the protocol alone.
  const std::string& Raw() const { return raw_; }
  const std::string& Commands() const { return commands_; }

  void HangUp() {
    ::close(client_);
    client_ = -1;
  }
  std::optional<int> WaitExit(Millis timeout = kPatience) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        end_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return end_;
      }
      if (client_ >= 0)
        Pump(Millis(20));
      else
        ::usleep(20'000);
    }
    return std::nullopt;
  }

 private:
  // Splits the door's bytes into text and commands, agreeing to its offers.
  void Receive(char c) {
    raw_ += c;
    if (!command_.empty()) {
      command_ += c;
      if (command_.size() == 2 && c == kIac) {  // a doubled 255 is text
        text_ += c;
        command_.clear();
      } else if (command_.size() == 3 || (command_.size() == 2 && (c & 0xff) < 0xfb)) {
        Answer(command_);
        commands_ += command_;
        command_.clear();
      }
      return;
    }
    if (c == kIac) {
      command_ = c;
      return;
    }
    text_ += c;
    if (text_.ends_with("\x1b[6n")) ReportCursor();
  }
  // The terminal behind the client answers a cursor-position request; like a
  // real client in line mode, the client holds the answer back until the door
  // has offered to echo. After the door's "\r" and a two-byte UTF-8 character,
  // a UTF-8 terminal's cursor is in column 2.
  void ReportCursor() {
    const bool afterUtf8 = text_.ends_with("\r\xc3\xa9\x1b[6n");
    if (commands_.find(B("\xff\xfb\x01")) == std::string::npos) return;
    Send(afterUtf8 ? "\x1b[5;2R" : "\x1b[5;1R");
  }
  void Answer(const std::string& command) {
    if (command == B("\xff\xfb\x00")) Send(B("\xff\xfd\x00"));  // WILL BINARY: DO
    if (command == B("\xff\xfd\x00")) Send(B("\xff\xfb\x00"));  // DO BINARY: WILL
  }

  int client_ = -1;
  int doorEnd_ = -1;
  pid_t pid_ = -1;
  std::optional<int> end_;
  std::string raw_;
  std::string text_;
  std::string commands_;
  std::string command_;
};

class CallerTerminals : public ::testing::Test {
 protected:
  CallerTerminals() { CopySampleFiles(dir_); }

  void Configure(const std::string& line, const std::string& extra = "") {
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nMAXTIME=60\r\nKBTIME=5\r\n"
               "COMPORT=0\r\nCOM1=" +
                   line + "\r\n" + extra);
  }
  PtySession::Options InDataCopy() {
    PtySession::Options options;
    options.workDir = dir_.string();
    return options;
  }

  // The last question in the question-and-answer log.
  std::string LoggedQuestion() {
    const std::string log = ReadBytes(dir_ / "AUGURY.Q&A");
    const size_t at = log.rfind("\r\nQ: ");
    if (at == std::string::npos) return "<none>";
    return log.substr(at + 5, log.find("\r\n", at + 5) - at - 5);
  }

  // From the title screen through one Horse Shoe reading to the farewell, Enter
  // typed as given; the question is typed with the extra bytes in its middle.
  void CompleteReading(CallerSide& caller, const std::string& enter, const std::string& question,
                       const std::string& inQuestion = "") {
    for (int page = 0; page < 2; ++page) {
      ASSERT_TRUE(caller.Wait("Press any key to continue: ")) << "page " << page;
      caller.Send(enter);
    }
    ASSERT_TRUE(caller.Wait("Type QUIT (or just Q) alone to end, HELP for other commands."));
    const size_t half = question.size() / 2;
    caller.Send(question.substr(0, half) + inQuestion + question.substr(half) + enter);
    ASSERT_TRUE(caller.Wait("Your Choice (Q to Quit): "));
    caller.Send("1" + enter);
    for (int step = 0; step < 40; ++step) {
      const int seen = caller.WaitAny(
          {"Choose your signifier (Q to Quit): ", "Do you wish to display each card in ANSI?",
           "Press any key to continue: ", "Press any key to ask another question"});
      ASSERT_GE(seen, 0) << "step " << step;
      if (seen == 0) caller.Send("9" + enter);
      if (seen == 1 || seen == 2) caller.Send(enter);
      if (seen == 3) break;
    }
    caller.Send("q" + enter);
    ASSERT_TRUE(caller.Wait("Thanks for using Veilcard Version 1.2!"));
  }

  support::TempDir temp_{"veilcard-terminals"};
  fs::path dir_ = temp_.path();
};

// The inetd case: the door's standard I/O is the caller's TCP connection, and
// with TELNET=AUTO the door speaks telnet there.
TEST_F(CallerTerminals, ATelnetClientOnStandardIoCompletesAReading) {
  Configure("STDIO", "TELNET=AUTO\r\n");
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  TelnetCaller caller;
  caller.Connect();
  ASSERT_TRUE(caller.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}, dir_));
  const std::string question = "Will the harvest be good?";
  // Requests in the middle of the question, repeated, and the doubled 255 a
  // client sends for a byte 255 typed (which no prompt takes).
  CompleteReading(caller, B("\r\0"), question,
                  B("\xff\xfd\x18\xff\xfb\x27\xff\xfd\x18\xff\xf1\xff\xff"));
  if (HasFatalFailure()) return;
  const auto end = caller.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 0);
  EXPECT_EQ(LoggedQuestion(), question);
  // The offers came first; each request was answered at most once.
  EXPECT_TRUE(caller.Raw().starts_with(B("\xff\xfb\x01\xff\xfb\x03\xff\xfb\x00\xff\xfd\x00")));
  // Four offers and one refusal per option and side asked for (the client's
  // terminal type, window size, line mode and option 39, and the door's
  // terminal type), however often it was asked.
  EXPECT_EQ(caller.Commands().size(), 3u * 9u) << "a few answers, no storm";
  // The caller's echo came from the door, in character mode: the question
  // typed once shows once.
  EXPECT_NE(StripAnsi(caller.Output()).find(question), std::string::npos);
}

// A door on its own port (DOORFILE=DIRECT), handed the caller on standard I/O
// or as --socket: the telnet offers go out before the door probes the
// terminal, so a client that answers only in character mode is found to take
// ANSI and, with CHARSET=AUTO, UTF-8.
TEST_F(CallerTerminals, DirectProbesATelnetClientAfterItsOffers) {
  const std::vector<std::string> commandLines[] = {{"VEILCARD.CFG"},
                                                   {"VEILCARD.CFG", "--socket", "0"}};
  for (const std::vector<std::string>& args : commandLines) {
    SCOPED_TRACE(args.back());
    fs::remove(dir_ / "AUGURY.STS");  // a first-time caller each time
    Configure("STDIO", "DOORFILE=DIRECT\r\nCOMPORT=1\r\nCHARSET=AUTO\r\n");
    TelnetCaller caller;
    caller.Connect();
    ASSERT_TRUE(caller.Start(VEILCARD_BINARY, args, dir_));
    ASSERT_EQ(caller.WaitAny({"Please enter your first and last name: ", "turn ANSI on"}), 0)
        << StripAnsi(caller.Output());
    caller.Send(B("Ann Lee\r\0"));
    const std::string question = "Will the bees swarm?";
    CompleteReading(caller, B("\r\0"), question);
    if (HasFatalFailure()) return;
    EXPECT_EQ(caller.WaitExit(), std::optional<int>(0));
    EXPECT_EQ(LoggedQuestion(), question);
    EXPECT_LT(caller.Raw().find(B("\xff\xfb\x01")), caller.Raw().find("\x1b[6n"));
    EXPECT_NE(caller.Output().find("\xe2\x94\x80"), std::string::npos) << "boxes in UTF-8";
  }
}

TEST_F(CallerTerminals, HangingUpATelnetClientIsALostCarrier) {
  Configure("STDIO");
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  TelnetCaller caller;
  caller.Connect();
  ASSERT_TRUE(caller.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}, dir_));
  ASSERT_TRUE(caller.Wait("Press any key to continue: "));
  caller.HangUp();
  const auto end = caller.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 7);
}

// A terminal whose Enter key sends a bare LF.
TEST_F(CallerTerminals, ACallerWhoseEnterIsALineFeedCompletesAReading) {
  PtySession door(InDataCopy());
  Configure(door.LinePath());
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  PtyCaller caller(door);
  CompleteReading(caller, "\n", "Will the river rise?");
  if (HasFatalFailure()) return;
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(LoggedQuestion(), "Will the river rise?");
  // A pty is no telnet connection: nothing of the protocol is sent.
  EXPECT_EQ(door.LineOutput().find(kIac), std::string::npos);
}

// A caller on an ordinary UTF-8 terminal who refuses ANSI: box drawing arrives
// as UTF-8, screens are cleared by the form feed alone (no clear-screen sequence
// for a caller without ANSI), and typed characters beyond ASCII are dropped.
TEST_F(CallerTerminals, AUtf8CallerGetsUtf8AndClearScreens) {
  PtySession door(InDataCopy());
  Configure(door.LinePath(), "CHARSET=UTF8\r\n");
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("NG"));
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  PtyCaller caller(door);
  ASSERT_TRUE(caller.Wait("Would you like to turn ANSI on for this program only? (Y/n): "));
  caller.Send("n\r");
  CompleteReading(caller, "\r", "Will the snow come?", "\xc3\xa9\xe2\x95\x94");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(door.WaitExit().has_value());
  const std::string& sent = door.LineOutput();
  EXPECT_NE(sent.find('\f'), std::string::npos);
  EXPECT_EQ(sent.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(sent.find("\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"), std::string::npos)
      << "double rules as UTF-8";
  for (size_t i = 0; i < sent.size(); ++i) {
    const auto byte = static_cast<unsigned char>(sent[i]);
    if (byte < 0x80) continue;
    // Every byte from 128 up belongs to a well-formed UTF-8 character.
    const int length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc2 ? 2 : 0;
    ASSERT_GT(length, 0) << "at " << i;
    for (int k = 1; k < length; ++k) {
      ASSERT_EQ(static_cast<unsigned char>(sent[i + k]) & 0xc0, 0x80) << "at " << i;
    }
    i += static_cast<size_t>(length - 1);
  }
  EXPECT_EQ(LoggedQuestion(), "Will the snow come?");
}

// What a terminal shows when it takes a form feed for a line feed, and what
// one shows that clears on it, for the same output.
struct TwoTerminals {
  TerminalScreen ordinary;
  TerminalScreen clearing;
  explicit TwoTerminals(std::string_view output) {
    std::string asLineFeed;
    std::string asClear;
    for (const char c : output) {
      asLineFeed += c == '\f' ? std::string("\n") : std::string(1, c);
      asClear += c == '\f' ? std::string("\x1b[2J\x1b[H") : std::string(1, c);
    }
    ordinary.Feed(asLineFeed);
    clearing.Feed(asClear);
  }
};

// An ANSI caller on a terminal that ignores form feeds sees every screen clean:
// each form feed is followed by clear-screen-and-home.
TEST_F(CallerTerminals, AnAnsiCallersScreensAreCleanOnATerminalWithoutFormFeed) {
  PtySession door(InDataCopy());
  Configure(door.LinePath());
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  PtyCaller caller(door);
  // At each pause: the screen is the one a clearing terminal shows.
  int pauses = 0;
  for (int step = 0; step < 60; ++step) {
    const int seen = caller.WaitAny(
        {"Press any key to continue: ", "Your Choice (Q to Quit): ",
         "Type QUIT (or just Q) alone to end, HELP for other commands.",
         "Choose your signifier (Q to Quit): ", "Do you wish to display each card in ANSI?",
         "Press any key to ask another question, or press Q to Quit"});
    ASSERT_GE(seen, 0) << "step " << step;
    door.Collect(Millis(50));
    const TwoTerminals screens(door.LineOutput());
    for (int row = 1; row <= TerminalScreen::kRows; ++row) {
      ASSERT_EQ(screens.ordinary.Row(row), screens.clearing.Row(row))
          << "step " << step << ", row " << row;
    }
    if (seen == 0) ++pauses;
    if (seen == 2) caller.Send("Will the wind turn?\r");
    if (seen == 1) caller.Send("1\r");
    if (seen == 3) caller.Send("9\r");
    if (seen == 0 || seen == 4) caller.Send("\r");
    if (seen == 5) break;
  }
  caller.Send("q\r");
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  EXPECT_GE(pauses, 3);
  // The byte stream: every form feed is followed at once by the sequence.
  const std::string& sent = door.LineOutput();
  int feeds = 0;
  for (size_t at = sent.find('\f'); at != std::string::npos; at = sent.find('\f', at + 1)) {
    ++feeds;
    EXPECT_EQ(sent.substr(at + 1, 7), "\x1b[2J\x1b[H") << "form feed " << feeds;
  }
  EXPECT_GE(feeds, 3);
}

// A caller without ANSI gets the form feed alone and no escape sequence at all.
TEST_F(CallerTerminals, ACallerWithoutAnsiGetsNoEscapeSequence) {
  PtySession door(InDataCopy());
  Configure(door.LinePath());
  WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("NG"));
  ASSERT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  PtyCaller caller(door);
  ASSERT_TRUE(caller.Wait("Would you like to turn ANSI on for this program only? (Y/n): "));
  const size_t refused = door.LineOutput().size();
  caller.Send("n\r");
  CompleteReading(caller, "\r", "Will the bees swarm?");
  if (HasFatalFailure()) return;
  const auto end = door.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->code, 0);
  // From the title screen on, which begins with a clear.
  const std::string after = door.LineOutput().substr(door.LineOutput().find('\f', refused));
  EXPECT_EQ(after.find('\x1b'), std::string::npos);
  EXPECT_NE(after.find('\f'), std::string::npos);
}

}  // namespace
}  // namespace e2e
