#include "platform/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/locked_file.h"
#include "support/test_support.h"

namespace platform {
namespace {

class FileAccess : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  support::TempDir temp_{"veilcard_files"};
  std::string dir_ = temp_.string();
};

TEST_F(FileAccess, ReadWholeFileGivesEveryByte) {
  std::string content;
  for (int i = 0; i < 200'000; ++i) content += static_cast<char>(i * 7);
  ASSERT_TRUE(AppendWholeFile(Path("BIG.DAT"), content));
  EXPECT_EQ(ReadWholeFile(Path("BIG.DAT")), content);
}

TEST_F(FileAccess, MissingFileOrDirectoryCannotBeRead) {
  EXPECT_EQ(ReadWholeFile(Path("NONE.TXT")), std::nullopt);
  EXPECT_EQ(ReadWholeFile(dir_), std::nullopt);
}

TEST_F(FileAccess, EmptyFileReadsEmpty) {
  ASSERT_TRUE(AppendWholeFile(Path("EMPTY"), ""));
  EXPECT_EQ(ReadWholeFile(Path("EMPTY")), "");
}

TEST_F(FileAccess, AppendCreatesThenAppends) {
  EXPECT_TRUE(AppendWholeFile(Path("LOG"), "one\r\n"));
  EXPECT_TRUE(AppendWholeFile(Path("LOG"), "two\r\n"));
  EXPECT_EQ(ReadWholeFile(Path("LOG")), "one\r\ntwo\r\n");
}

TEST_F(FileAccess, AppendFailsWhereItCannotWrite) {
  EXPECT_FALSE(AppendWholeFile(Path("no/such/dir/LOG"), "x"));
  EXPECT_FALSE(AppendWholeFile(dir_, "x"));
  EXPECT_FALSE(AppendWholeFile("/dev/full", "x"));
}

// Two processes append many entries to one file at once; every entry must
// come out whole, as on a board with two nodes.
TEST_F(FileAccess, EntriesFromTwoProcessesNeverInterleave) {
  const std::string path = Path("SHARED.LOG");
  constexpr int kEntries = 2000;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  const char mark = child == 0 ? 'b' : 'a';
  const std::string entry = std::string(150, mark) + "\r\n";
  bool ok = true;
  for (int i = 0; i < kEntries; ++i) ok = AppendWholeFile(path, entry) && ok;
  if (child == 0) _exit(ok ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(ok);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string content = ReadWholeFile(path).value_or("");
  ASSERT_EQ(content.size(), 2u * kEntries * entry.size());
  for (std::size_t at = 0; at < content.size(); at += entry.size()) {
    const std::string got = content.substr(at, entry.size());
    ASSERT_TRUE(got == std::string(150, 'a') + "\r\n" || got == std::string(150, 'b') + "\r\n")
        << "entry at " << at;
  }
}

TEST(FileFaultOf, SortsSystemErrorsByWhetherWaitingCanHelp) {
  struct Case {
    int error;
    FileFault::Kind kind;
  };
  const Case cases[] = {
      {EAGAIN, FileFault::Kind::Busy},    {EBUSY, FileFault::Kind::Busy},
      {ETXTBSY, FileFault::Kind::Busy},   {ENOENT, FileFault::Kind::NotFound},
      {ENXIO, FileFault::Kind::NotFound}, {ENODEV, FileFault::Kind::NotFound},
      {EACCES, FileFault::Kind::Denied},  {EPERM, FileFault::Kind::Denied},
      {EROFS, FileFault::Kind::Denied},   {EISDIR, FileFault::Kind::NotAFile},
      {ENOSPC, FileFault::Kind::NoSpace}, {EDQUOT, FileFault::Kind::NoSpace},
      {EIO, FileFault::Kind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FileFaultOf(c.error).kind, c.kind);
    EXPECT_EQ(FileFaultOf(c.error).reason, std::strerror(c.error));
  }
}

TEST_F(FileAccess, FailuresSayWhy) {
  FileFault fault;
  EXPECT_EQ(ReadWholeFile(Path("NONE.TXT"), fault), std::nullopt);
  EXPECT_EQ(fault, (FileFault{FileFault::Kind::NotFound, "No such file or directory"}));
  EXPECT_EQ(ReadWholeFile(dir_, fault), std::nullopt);
  EXPECT_EQ(fault, (FileFault{FileFault::Kind::NotAFile, "Is a directory"}));
  EXPECT_FALSE(AppendWholeFile(dir_, "x", fault));
  EXPECT_EQ(fault.kind, FileFault::Kind::NotAFile);
  // A device is no log: /dev/full is refused before a write could fail.
  EXPECT_FALSE(AppendWholeFile("/dev/full", "x", fault));
  EXPECT_EQ(fault, (FileFault{FileFault::Kind::NotAFile, "not a regular file"}));
}

// A FIFO where a file belongs would hold an open, a read or a write for as
// long as nobody is at its other end: it is refused at once, with a reader
// at the other end or without, and stays a FIFO.
TEST_F(FileAccess, AFifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Path("AUGURY.ERR").c_str(), 0666), 0);
  const FileFault refused{FileFault::Kind::NotAFile, "not a regular file"};
  for (const bool withReader : {false, true}) {
    SCOPED_TRACE(withReader ? "a reader at the other end" : "nobody at the other end");
    const int reader = withReader ? open(Path("AUGURY.ERR").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    FileFault fault;
    EXPECT_FALSE(AppendWholeFile(Path("AUGURY.ERR"), "entry\r\n", fault));
    EXPECT_EQ(fault, refused);
    fault = {};
    EXPECT_EQ(ReadWholeFile(Path("AUGURY.ERR"), fault), std::nullopt);
    EXPECT_EQ(fault, refused);
    if (reader >= 0) close(reader);
  }
  struct stat st {};
  ASSERT_EQ(stat(Path("AUGURY.ERR").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// An append waits for the lock another node holds on the log, as on a shared
// network directory where O_APPEND alone does not keep entries whole.
TEST_F(FileAccess, AppendWaitsForTheLockAnotherProcessHolds) {
  const std::string path = Path("LOCKED.LOG");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // The child is made before the lock is taken, so it holds no share of it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    char start;
    if (read(go[0], &start, 1) != 1) _exit(2);
    _exit(AppendWholeFile(path, "entry\r\n") ? 0 : 1);
  }
  close(go[0]);
  OpenFailure failure;
  auto held = LockedFile::Open(path, true, failure);
  ASSERT_TRUE(held.has_value()) << failure.reason;
  ASSERT_EQ(write(go[1], "s", 1), 1);
  close(go[1]);
  int status = 0;
  // While the lock is held the child cannot have written.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);
    usleep(10'000);
  }
  EXPECT_EQ(ReadWholeFile(path), "");
  held.reset();
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(path), "entry\r\n");
}

}  // namespace
}  // namespace platform
