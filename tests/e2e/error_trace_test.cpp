#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "caller_walk.h"
#include "door_files.h"
#include "pty_harness.h"

// Errors a sysop meets when installing the door, through the real program:
// each ends with its documented exit code and a message that names the file and
// the system's reason, on the console or standard error, and in AUGURY.ERR
// where the directory lets it be written.
namespace e2e {
namespace {

namespace fs = std::filesystem;

// The door's reply to a permission problem must come from the system, and the
// system grants root everything: as root the door runs as "nobody" instead.
struct RunAs {
  uid_t uid = 0;
  gid_t gid = 0;
};

RunAs Unprivileged() {
  if (::geteuid() != 0) return {::geteuid(), ::getegid()};
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? RunAs{nobody->pw_uid, nobody->pw_gid} : RunAs{};
}

class ErrorTrace : public ::testing::Test {
 protected:
  ErrorTrace() {
    dir_ = base_ / "door";
    fs::create_directory(dir_);
    fs::permissions(base_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  ~ErrorTrace() override {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code error;
    fs::permissions(dir_, fs::perms::owner_all, error);
  }

  // The sample installation, a caller ANN LEE in DOOR.SYS and a configuration
  // that puts her on the line given.
  void Install(const std::string& line) {
    CopySampleFiles(dir_);
    WriteBytes(dir_ / "VEILCARD.CFG",
               "SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nCOM1=" + line + "\r\n");
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  }

  // Everything in the door directory is the unprivileged user's, as a sysop's
  // install would be; the line's pty too, so that the door can open it.
  void HandOver(const PtySession& door) {
    const RunAs user = Unprivileged();
    ASSERT_NE(user.uid, 0u) << "no unprivileged user to run the door as";
    for (const auto& entry : fs::directory_iterator(dir_))
      ASSERT_EQ(::lchown(entry.path().c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chown(dir_.c_str(), user.uid, user.gid), 0);
    if (!door.LinePath().empty()) {
      ASSERT_EQ(::chown(door.LinePath().c_str(), user.uid, user.gid), 0);
    }
  }

  PtySession::Options Options(bool withLine, bool unprivileged) const {
    PtySession::Options options;
    options.withLine = withLine;
    options.workDir = dir_.string();
    options.stderrPath = (base_ / "stderr.txt").string();
    if (unprivileged) {
      const RunAs user = Unprivileged();
      options.runAsUser = user.uid;
      options.runAsGroup = user.gid;
    }
    return options;
  }

  std::string StandardError() const { return ReadBytes(base_ / "stderr.txt"); }
  std::string Log() const { return ReadBytes(dir_ / "AUGURY.ERR"); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
    return names;
  }

  // Runs the door to its end; the time it took goes to seconds.
  ProgramEnd Run(PtySession& door, double* seconds = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(door.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
    const auto end = door.WaitExit(Millis(30'000));
    if (seconds) {
      *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    EXPECT_TRUE(end.has_value() && end->exited);
    return end.value_or(ProgramEnd{});
  }

  support::TempDir temp_{"veilcard-errors"};
  fs::path base_ = temp_.path();
  fs::path dir_;
  bool mounted_ = false;
};

// A file the door may not read fails at once (no ten-second sharing retry),
// with the file and the reason on the second line.
TEST_F(ErrorTrace, UnreadableDropFileOrConfigurationIsErrorOneNamingTheFile) {
  for (const std::string name : {"DOOR.SYS", "VEILCARD.CFG"}) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    PtySession door(Options(true, true));
    Install(door.LinePath());
    fs::permissions(dir_ / name, fs::perms::none);
    HandOver(door);
    double seconds = 0;
    const ProgramEnd end = Run(door, &seconds);
    EXPECT_EQ(end.code, 1);
    EXPECT_LT(seconds, 5);
    const std::string routine = name == "DOOR.SYS" ? "DoorInfo FN." : "DoorInit SUB.";
    const std::string message =
        "Error #1 occured within the " + routine + "\r\n      * " + name + ": Permission denied.";
    EXPECT_EQ(Log(), message + "\r\n");
    EXPECT_TRUE(door.WaitScreen("      * " + name + ": Permission denied."))
        << door.ConsoleOutput();
  }
}

TEST_F(ErrorTrace, MissingPortDeviceIsErrorOneAtOnceNamingTheDevice) {
  PtySession door(Options(false, false));
  const std::string device = (dir_ / "ttyUSB9").string();
  Install(device);
  double seconds = 0;
  const ProgramEnd end = Run(door, &seconds);
  EXPECT_EQ(end.code, 1);
  EXPECT_LT(seconds, 5);
  EXPECT_EQ(Log(), "Error #1 occured within the DoorInit SUB.\r\n      * " + device +
                       ": No such file or directory.\r\n");
}

// A door that cannot write in its directory can keep no log there: the
// report goes to standard error with the log's own failure.
TEST_F(ErrorTrace, ReadOnlyDirectoryIsErrorTenWithTheTraceOnStandardError) {
  PtySession door(Options(true, true));
  Install(door.LinePath());
  HandOver(door);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const ProgramEnd end = Run(door);
  EXPECT_EQ(end.code, 10);
  EXPECT_FALSE(fs::exists(dir_ / "AUGURY.ERR"));
  EXPECT_FALSE(fs::exists(dir_ / "AUGURY.STS"));
  EXPECT_EQ(StandardError(),
            "Cannot open or create AUGURY.STS: Permission denied.\n"
            "(the error log AUGURY.ERR could not be written: Permission denied)\n");
  EXPECT_TRUE(door.WaitScreen("Cannot open or create AUGURY.STS: Permission denied."));
}

// With the caller on standard I/O there is no local console: standard error
// gets every report, unless it is the caller's own connection.
TEST_F(ErrorTrace, StatisticsFileOfAnotherUserWithoutAConsoleIsTracedOnStandardError) {
  for (const bool stderrToFile : {true, false}) {
    SCOPED_TRACE(stderrToFile);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    PtySession::Options options = Options(false, true);
    if (!stderrToFile) options.stderrPath.clear();
    PtySession door(options);
    Install("STDIO");
    HandOver(door);
    // Written after the hand-over, read-only: as root the door runs as nobody
    // and the file stays root's.
    WriteBytes(dir_ / "AUGURY.STS", std::string(601, '\0'));
    fs::permissions(dir_ / "AUGURY.STS",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProgramEnd end = Run(door);
    EXPECT_EQ(end.code, 10);
    const std::string message = "Cannot open or create AUGURY.STS: Permission denied.";
    EXPECT_EQ(Log(), message + "\r\n");
    if (stderrToFile) {
      EXPECT_EQ(StandardError(), message + "\n");
    } else {
      // Standard error is the caller's line here: nothing of the report reaches her.
      EXPECT_EQ(door.ConsoleOutput().find("AUGURY.STS"), std::string::npos);
      EXPECT_NE(door.ConsoleOutput().find("Loading data..."), std::string::npos);
    }
  }
}

TEST_F(ErrorTrace, FullDiskIsErrorTenWithTheTraceOnStandardError) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  ASSERT_EQ(::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
  mounted_ = true;
  PtySession door(Options(true, false));
  Install(door.LinePath());
  // Fill what is left of the disk.
  {
    std::ofstream filler(dir_ / "FILLER", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  const ProgramEnd end = Run(door);
  EXPECT_EQ(end.code, 10);
  const std::string message = "Cannot create AUGURY.STS: No space left on device.";
  EXPECT_EQ(StandardError(), message +
                                 "\n(the error log AUGURY.ERR could not be written: No space left "
                                 "on device)\n");
  EXPECT_EQ(Log(), "");  // no torn entry either
  EXPECT_TRUE(door.WaitScreen(message));
}

// Started where its data files are not, the door says so and leaves the
// directory as it found it: no statistics file, no error log.
TEST_F(ErrorTrace, MissingCardTextsEndTheDoorBeforeItCreatesAnything) {
  PtySession door(Options(true, false));
  Install(door.LinePath());
  fs::remove(dir_ / "AUGURY.OVL");
  const std::set<std::string> before = Names();
  const ProgramEnd end = Run(door);
  EXPECT_EQ(end.code, 9);
  EXPECT_EQ(Names(), before);
  EXPECT_TRUE(door.WaitScreen("The card text file AUGURY.OVL is missing."));
  EXPECT_EQ(door.LineOutput(), "");
}

// The operator's name may become a caller's name; its control bytes never reach
// the statistics file or another caller's screen.
TEST_F(ErrorTrace, ControlBytesInTheOperatorsNameReachNoFileAndNoCaller) {
  {
    PtySession local(Options(false, false));
    Install("STDIO");
    WriteBytes(dir_ / "VEILCARD.CFG", "SYSOPF=\x1b[2J\aSam\r\nSYSOPL=Sys\x1b[5mop\r\n");
    ASSERT_TRUE(local.Start(VEILCARD_BINARY, {"NONE"}));
    ASSERT_NO_FATAL_FAILURE(
        WalkFirstVisit(AtConsole{local}, WaitForTheRulesPause(AtConsole{local})));
    local.SendConsole("Q\r");
    const auto end = local.WaitExit();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->code, 0);
  }
  const std::string stats = ReadBytes(dir_ / "AUGURY.STS");
  EXPECT_NE(stats.find("[2JSAM SYS[5MOP"), std::string::npos);
  EXPECT_EQ(stats.find('\x1b'), std::string::npos);
  EXPECT_EQ(stats.find('\a'), std::string::npos);

  PtySession remote(Options(true, false));
  WriteBytes(dir_ / "VEILCARD.CFG", "DOORFILE=DOOR.SYS\r\nCOM1=" + remote.LinePath() + "\r\n");
  ASSERT_TRUE(remote.Start(VEILCARD_BINARY, {"VEILCARD.CFG"}));
  ASSERT_NO_FATAL_FAILURE(WalkFirstVisit(Caller{remote}, WaitForTheRulesPause(Caller{remote})));
  ASSERT_TRUE(remote.WaitLine(": "));
  remote.SendLine("LIST\r");
  ASSERT_TRUE(remote.WaitLine("[2JSAM SYS[5MOP"));
  remote.HangUpLine();
  const auto end = remote.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(remote.LineOutput().find("\x1b[2JSAM"), std::string::npos);
  EXPECT_EQ(remote.LineOutput().find("\x1b[5MOP"), std::string::npos);
  EXPECT_EQ(remote.LineOutput().find('\a'), std::string::npos);
}

}  // namespace
}  // namespace e2e
