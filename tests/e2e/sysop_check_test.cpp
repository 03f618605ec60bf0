#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "door_files.h"
#include "pty_harness.h"

// `veilcard --check` through the real program, as a sysop runs it in a door
// directory: what a good directory's start would do, every fault of a bad one
// named on its own line, and the directory exactly as it was afterwards.
namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kDoorSocket = 5;

// Every entry of a directory, hidden ones too: its bytes, mode and owner.
using Snapshot = std::map<std::string, std::tuple<std::string, unsigned, unsigned>>;

Snapshot Take(const fs::path& dir) {
  Snapshot snapshot;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    std::string bytes;
    if (S_ISREG(info.st_mode) && ::access(entry.path().c_str(), R_OK) == 0)
      bytes = ReadBytes(entry.path());
    snapshot[entry.path().filename()] = {bytes, info.st_mode, info.st_uid};
  }
  return snapshot;
}

class SysopCheck : public ::testing::Test {
 protected:
  SysopCheck() {
    dir_ = base_ / "door";
    fs::create_directory(dir_);
    fs::permissions(base_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

  void Install(const std::string& config) {
    CopySampleFiles(dir_);
    WriteBytes(dir_ / "VEILCARD.CFG", config);
    WriteBytes(dir_ / "DOOR.SYS", DoorSysFor("GR"));
  }

  // Runs veilcard --check with the words given; the exit code, output in output_.
  int Check(const std::vector<std::string>& words, PtySession::Options options = {}) {
    options.withLine = false;
    options.workDir = dir_.string();
    PtySession check(options);
    std::vector<std::string> args{"--check"};
    args.insert(args.end(), words.begin(), words.end());
    EXPECT_TRUE(check.Start(VEILCARD_BINARY, args));
    const auto end = check.WaitExit();
    output_ = StripAnsi(check.ConsoleOutput());
    EXPECT_TRUE(end && end->exited) << output_;
    return end ? end->code : -1;
  }

  bool Says(const std::string& text) const { return output_.find(text) != std::string::npos; }

  support::TempDir temp_{"veilcard-check"};
  fs::path base_ = temp_.path();
  fs::path dir_;
  std::string output_;
};

TEST_F(SysopCheck, GoodDirectoryExitsZeroAndSaysWhatTheDoorWillDo) {
  Install("SYSOPF=Sam\r\nSYSOPL=Sysop\r\nDOORFILE=DOOR.SYS\r\nMAXTIME=45\r\nOLDKEY=1\r\n");
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  PtySession::Options options;
  options.inherit = {{pair[0], kDoorSocket}};
  const Snapshot before = Take(dir_);
  EXPECT_EQ(Check({"VEILCARD.CFG", "--socket", std::to_string(kDoorSocket)}, options), 0)
      << output_;
  for (const char* finding :
       {"ok      VEILCARD.CFG line 3: DOORFILE=DOOR.SYS", "OLDKEY= is not a key the door knows",
        "ok      DOOR.SYS: caller ANN LEE", "ok      DOOR.SYS: 45 minutes for the call, ANSI on",
        "ok      --socket 5: is a connected Unix-domain stream socket", "ok      telnet: off",
        "ok      character set: asked of an ANSI terminal",
        "ok      AUGURY.CL5: layout 5 read whole", "ok      AUGURY.STS: not there yet",
        "ok      file locks: work on this file system",
        "RESULT  the door would start and serve the caller"}) {
    EXPECT_TRUE(Says(finding)) << finding << "\n" << output_;
  }
  EXPECT_FALSE(Says("PROBLEM")) << output_;
  EXPECT_EQ(Take(dir_), before);
  ::close(pair[0]);
  ::close(pair[1]);
}

// One fault of each kind, found by the user the board runs the door as.
TEST_F(SysopCheck, EveryFaultIsNamedOnItsOwnLineAndExitsOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand files to another user";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  Install("DOORFILE=DOOR.SYS\r\nCOM1=/dev/veilcard-no-such-device\r\nCOM2=STDIO\r\n");
  fs::remove(dir_ / "AUGURY.CL3");
  WriteBytes(dir_ / "AUGURY.STS", std::string(600, '\0'));  // a sound, empty statistics file
  fs::permissions(dir_ / "DOOR.SYS", fs::perms::owner_read | fs::perms::owner_write);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().filename() != "DOOR.SYS" && entry.path().filename() != "AUGURY.STS") {
      ASSERT_EQ(::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  }
  ASSERT_EQ(::chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listening, 0);
  ASSERT_EQ(::listen(listening, 1), 0);
  PtySession::Options options;
  options.inherit = {{listening, kDoorSocket}};
  options.runAsUser = nobody->pw_uid;
  options.runAsGroup = nobody->pw_gid;
  const Snapshot before = Take(dir_);

  EXPECT_EQ(Check({"VEILCARD.CFG", "--socket", std::to_string(kDoorSocket)}, options), 1)
      << output_;
  for (const char* problem :
       {"PROBLEM AUGURY.CL3: missing; the door would end with code 9. Fix: copy AUGURY.CL3",
        "PROBLEM DOOR.SYS: cannot be read: Permission denied (mode 0600, owner root)",
        "PROBLEM AUGURY.STS: user nobody may not write it (mode 0644, owner root, another "
        "user's file). Fix: chown nobody AUGURY.STS",
        "PROBLEM COM1=: /dev/veilcard-no-such-device does not exist",
        "PROBLEM --socket 5: is a listening TCP stream socket, not a caller's connection",
        "RESULT  5 problems"}) {
    EXPECT_TRUE(Says(problem)) << problem << "\n" << output_;
  }
  EXPECT_TRUE(Says("ok      AUGURY.STS: 0 players, 0 readings")) << output_;
  EXPECT_EQ(Take(dir_), before);
  ::close(listening);
}

TEST_F(SysopCheck, OutsideTheDoorDirectoryItSaysSoAndCreatesNothing) {
  EXPECT_EQ(Check({}), 1);
  EXPECT_TRUE(Says("PROBLEM directory: this is not a door directory")) << output_;
  EXPECT_TRUE(Says("PROBLEM AUGURY.OVL: missing")) << output_;
  EXPECT_TRUE(Says("PROBLEM *.CFG: the configuration file is missing")) << output_;
  EXPECT_TRUE(fs::is_empty(dir_));
}

// A bad option is error 1 in any directory, and makes no file there.
TEST_F(SysopCheck, BadOptionIsErrorOneOutsideTheDoorDirectoryToo) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--check", "--nope"}}) {
    PtySession::Options options;
    options.withLine = false;
    options.workDir = dir_.string();
    PtySession door(options);
    ASSERT_TRUE(door.Start(VEILCARD_BINARY, words));
    const auto end = door.WaitExit();
    ASSERT_TRUE(end && end->exited);
    EXPECT_EQ(end->code, 1) << door.ConsoleOutput();
    EXPECT_NE(StripAnsi(door.ConsoleOutput()).find("unknown option"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(dir_));
  }
}

}  // namespace
}  // namespace e2e
