#include "pty_harness.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

TEST(PtyHarness, EchoesThroughARawConsoleAndCollectsTheExitCode) {
  PtySession::Options options;
  options.rawConsole = true;
  options.withLine = false;
  PtySession cat(options);
  ASSERT_TRUE(cat.Start("/bin/cat"));
  cat.SendConsole("ping\n");
  EXPECT_TRUE(cat.WaitConsole("ping"));
  cat.SendConsole("\x04");  // raw mode: Ctrl-D is only a byte, so end cat by signal
  ::kill(cat.pid(), SIGTERM);
  const auto end = cat.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(end->exited);
  EXPECT_EQ(end->signal, SIGTERM);
}

TEST(PtyHarness, GivesTheLinePathAndReadsWhatTheProgramWritesThere) {
  PtySession shell;
  ASSERT_FALSE(shell.LinePath().empty());
  ASSERT_TRUE(shell.Start("/bin/sh", {"-c",
                                      "printf 'to line' > \"$0\"; read word < \"$0\"; "
                                      "echo \"got $word\"; exit 3",
                                      shell.LinePath()}));
  EXPECT_TRUE(shell.WaitLine("to line"));
  shell.SendLine("hello\n");
  EXPECT_TRUE(shell.WaitConsole("got hello"));
  const auto end = shell.WaitExit();
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 3);
  EXPECT_GE(end->CpuMillis(), 0.0);
}

TEST(PtyHarness, ReportsAProgramThatCannotStartAndAWaitThatTimesOut) {
  PtySession missing;
  EXPECT_FALSE(missing.Start("/nonexistent/program"));
  PtySession quiet;
  ASSERT_TRUE(quiet.Start("/bin/sleep", {"5"}));
  EXPECT_FALSE(quiet.WaitConsole("never", Millis(200)));
  EXPECT_FALSE(quiet.WaitExit(Millis(100)).has_value());
}

TEST(PtyHarness, ReadsTheConsoleModeTheProgramLeaves) {
  PtySession::Options options;
  options.withLine = false;
  PtySession shell(options);
  const termios before = shell.ConsoleMode();
  ASSERT_TRUE(shell.Start("/bin/sh", {"-c", "stty raw -echo; echo done"}));
  EXPECT_TRUE(shell.WaitConsole("done"));
  ASSERT_TRUE(shell.WaitExit().has_value());
  EXPECT_FALSE(SameMode(before, shell.ConsoleMode()));
  EXPECT_TRUE(SameMode(before, before));
}

TEST(PtyHarness, HangingUpTheLineReachesTheProgram) {
  PtySession shell;
  ASSERT_TRUE(shell.Start(
      "/bin/sh", {"-c", "exec 3<\"$0\"; echo open; cat <&3; echo eof $?", shell.LinePath()}));
  ASSERT_TRUE(shell.WaitConsole("open"));
  shell.HangUpLine();
  EXPECT_TRUE(shell.WaitConsole("eof"));
  EXPECT_TRUE(shell.WaitExit().has_value());
}

}  // namespace
}  // namespace e2e
