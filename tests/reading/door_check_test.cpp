#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "door/command_line.h"
#include "platform/file_access.h"
#include "platform/system_probe.h"
#include "reading/reading_check.h"
#include "support/test_support.h"

// `veilcard --check` on a scratch door directory, with the machine's answers
// about users, descriptors and locks made up by the test.
namespace reading {
namespace {

namespace fs = std::filesystem;
using platform::DescriptorFacts;
using platform::PathFacts;

DescriptorFacts Closed() {
  DescriptorFacts facts;
  facts.what = "not an open descriptor";
  return facts;
}

class FakeProbe : public platform::SystemProbe {
 public:
  PathFacts Examine(const std::string& path) override {
    if (auto found = paths.find(path); found != paths.end()) return found->second;
    PathFacts facts;
    if (!fs::exists(path)) return facts;
    facts.kind = PathFacts::Kind::Regular;
    facts.ownerName = "bbs";
    facts.mode = 0644;
    facts.readable = !unreadable.contains(path);
    facts.writable = true;
    return facts;
  }
  bool CanCreateIn(const std::string&) override { return directoryWritable; }
  std::optional<std::string> Read(const std::string& path, platform::FileFault& fault) override {
    if (unreadable.contains(path)) {
      fault = {platform::FileFault::Kind::Denied, "Permission denied"};
      return std::nullopt;
    }
    return platform::ReadWholeFile(path, fault);
  }
  DescriptorFacts ExamineDescriptor(int fd) override {
    if (auto found = descriptors.find(fd); found != descriptors.end()) return found->second;
    return Closed();
  }
  platform::LockFacts TryLock(const std::string&) override { return locks; }
  std::int64_t UnixSeconds() override { return 1'797'163'200; }  // 2026-12-13 12:00 UTC
  std::string UserName() override { return "bbs"; }
  std::string HostName() override { return "node1"; }
  std::string CurrentDirectory() override { return "/srv/door"; }
  std::optional<std::string> Environment(const std::string& name) override {
    if (auto found = environment.find(name); found != environment.end()) return found->second;
    return std::nullopt;
  }

  std::map<std::string, PathFacts> paths;
  std::set<std::string> unreadable;
  std::map<int, DescriptorFacts> descriptors;
  std::map<std::string, std::string> environment;
  platform::LockFacts locks{true, ""};
  bool directoryWritable = true;
};

PathFacts Path(PathFacts::Kind kind, const std::string& owner, std::uint32_t mode, bool readable,
               bool writable, const std::string& reason = "") {
  PathFacts facts;
  facts.kind = kind;
  facts.reason = reason;
  facts.ownerName = owner;
  facts.mode = mode;
  facts.readable = readable;
  facts.writable = writable;
  facts.isTerminal = kind == PathFacts::Kind::CharDevice;
  return facts;
}

DescriptorFacts NullDevice() {
  DescriptorFacts facts;
  facts.open = true;
  facts.what = "a character device (/dev/null)";
  facts.isNullDevice = true;
  return facts;
}

DescriptorFacts Socket(const std::string& what, bool listening) {
  DescriptorFacts facts;
  facts.open = true;
  facts.what = what;
  facts.isSocket = facts.isStream = facts.isTcp = true;
  facts.isListening = listening;
  facts.isConnected = !listening;
  return facts;
}

const DescriptorFacts kTcpCaller =
    Socket("a connected TCP stream socket (caller at 10.0.0.9:4000)", false);
const DescriptorFacts kListening = Socket("a listening TCP stream socket", true);
const DescriptorFacts kNull = NullDevice();

class DoorCheck : public ::testing::Test {
 protected:
  DoorCheck() {
    for (const auto& entry : fs::directory_iterator(fs::path(VEILCARD_SOURCE_DIR) / "data")) {
      if (entry.is_regular_file() && entry.path().filename() != "VEILCARD.CFG")
        fs::copy_file(entry.path(), dir_.path() / entry.path().filename());
    }
  }

  std::string Check(std::vector<const char*> words) {
    words.insert(words.begin(), "veilcard");
    words.insert(words.begin() + 1, "--check");
    const door::CommandLine line =
        door::ParseCommandLine(static_cast<int>(words.size()), words.data());
    report_ = CheckDoor(probe_, line);
    return report_.Text();
  }

  support::TempCurrentDir dir_{"veilcard-check"};
  FakeProbe probe_;
  door::CheckReport report_;
};

void ExpectLines(const std::string& text, std::initializer_list<const char*> lines) {
  for (const char* line : lines)
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(DoorCheck, ASoundStartListsWhatTheDoorWillDo) {
  support::WriteFile("NODE1.CFG",
                     "DOORFILE=DOOR32.SYS\r\nTELNET=auto\r\nCHARSET=UTF9\r\nfoo=1\r\nX1=2\r\n");
  support::WriteFile("DOOR32.SYS",
                     "2\r\n7\r\n38400\r\nBBS\r\n1\r\nAnn Lee\r\nAnn\r\n10\r\n45\r\n1\r\n3\r\n");
  probe_.descriptors[7] = kTcpCaller;
  const std::string text = Check({"NODE1.CFG"});
  EXPECT_TRUE(report_.ok()) << text;
  ExpectLines(
      text,
      {"ok      directory: /srv/door (host node1, user bbs)\n",
       "ok      NODE1.CFG line 1: DOORFILE=DOOR32.SYS\n",
       "ok      NODE1.CFG line 5: X1= is not a key the door knows: the line is a comment\n",
       "ok      CHARSET=: \"UTF9\" is not one of its values: taken as AUTO\n",
       "ok      DOOR32.SYS: caller ANN LEE\n",
       "ok      DOOR32.SYS: 45 minutes for the call, ANSI on, port",
       "ok      DOOR32.SYS handle 7: is a connected TCP stream socket (caller at 10.0.0.9:4000)",
       "ok      telnet: on (TELNET=AUTO, and the line is a TCP socket handed to the door)\n",
       "ok      file locks: work on this file system (tried on AUGURY.OVL",
       "RESULT  the door would start and serve the caller\n"});
  EXPECT_EQ(text.find("foo="), std::string::npos) << "a lower-case line is no key at all";
}

// Each fault on a line of its own, naming the file, the reason and what to do.
TEST_F(DoorCheck, EachFaultIsAProblemOfItsOwn) {
  struct Case {
    const char* name;
    std::function<void(FakeProbe&)> arrange;
    std::vector<const char*> words;
    const char* problem;
  } cases[] = {
      {"missing layout",
       [](FakeProbe&) { fs::remove("AUGURY.CL4"); },
       {"NODE1.CFG"},
       "PROBLEM AUGURY.CL4: missing; the door would end with code 9. Fix: copy AUGURY.CL4 from"},
      {"damaged layout",
       [](FakeProbe&) { support::WriteFile("AUGURY.CL2", "3\r\n"); },
       {"NODE1.CFG"},
       "PROBLEM AUGURY.CL2: damaged:"},
      {"unreadable drop file",
       [](FakeProbe& p) { p.unreadable.insert("DOOR.SYS"); },
       {"NODE1.CFG"},
       "PROBLEM DOOR.SYS: cannot be read: Permission denied (mode 0644, owner bbs); the door would "
       "end with code 1. Fix: make it a file user bbs may read."},
      {"missing drop file",
       [](FakeProbe&) { fs::remove("DOOR.SYS"); },
       {"NODE1.CFG"},
       "PROBLEM DOOR.SYS: the drop file named by DOORFILE= is missing; the door would end with "
       "code 2."},
      {"statistics of another user",
       [](FakeProbe& p) {
         support::WriteFile("AUGURY.STS", std::string(600, '\0'));
         p.paths["AUGURY.STS"] = {
             PathFacts::Kind::Regular, "", 0, "root", 0644, true, false, false};
       },
       {"NODE1.CFG"},
       "PROBLEM AUGURY.STS: user bbs may not write it (mode 0644, owner root, another user's "
       "file). "
       "Fix: chown bbs AUGURY.STS, or run the door as root."},
      {"damaged statistics",
       [](FakeProbe&) { support::WriteFile("AUGURY.STS", "short"); },
       {"NODE1.CFG"},
       "Fix: move it aside (mv AUGURY.STS AUGURY.BAD)"},
      {"no such device",
       [](FakeProbe& p) {
         p.paths["/dev/ttyS7"] =
             Path(PathFacts::Kind::Missing, "", 0, false, false, "No such file or directory");
       },
       {"NODE1.CFG"},
       "PROBLEM port 1: /dev/ttyS7 does not exist (No such file or directory)"},
      {"device of another group",
       [](FakeProbe& p) {
         p.paths["/dev/ttyS7"] = {
             PathFacts::Kind::CharDevice, "", 0, "root", 0660, false, false, true};
       },
       {"NODE1.CFG"},
       "PROBLEM port 1: /dev/ttyS7: user bbs may not open it for reading and writing"},
      {"listening socket",
       [](FakeProbe& p) { p.descriptors[4] = kListening; },
       {"NODE1.CFG", "--socket", "4"},
       "PROBLEM --socket 4: is a listening TCP stream socket, not a caller's connection; the door "
       "would end with code 1."},
      {"closed descriptor",
       [](FakeProbe&) {},
       {"NODE1.CFG", "--socket", "9"},
       "PROBLEM --socket 9: is not an open descriptor in this process"},
      {"locks refused",
       [](FakeProbe& p) {
         p.locks = {false, "No locks available"};
       },
       {"NODE1.CFG"},
       "PROBLEM file locks: refused on this file system (No locks available); the door would end "
       "with code 10"},
      {"read-only directory",
       [](FakeProbe& p) { p.directoryWritable = false; },
       {"NODE1.CFG"},
       "PROBLEM AUGURY.Q&A: not there, and user bbs may not create it here."},
      {"missing configuration",
       [](FakeProbe&) {},
       {"NODE2.CFG"},
       "PROBLEM NODE2.CFG: the configuration file is missing; the door would end with code 4."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::WriteFile("NODE1.CFG", "DOORFILE=DOOR.SYS\r\nCOM1=/dev/ttyS7\r\n");
    support::WriteFile("DOOR.SYS", "COM1:\r\n38400\r\n");
    fs::remove("AUGURY.STS");
    probe_ = FakeProbe();
    probe_.paths["/dev/ttyS7"] = {
        PathFacts::Kind::CharDevice, "", 0, "root", 0666, true, true, true};
    c.arrange(probe_);
    const std::string text = Check(c.words);
    EXPECT_FALSE(report_.ok());
    ExpectLines(text, {c.problem});
    EXPECT_NE(text.find(" problem"), std::string::npos);
    if (!fs::exists("AUGURY.CL4"))
      fs::copy_file(fs::path(VEILCARD_SOURCE_DIR) / "data/AUGURY.CL4", "AUGURY.CL4");
    fs::copy_file(fs::path(VEILCARD_SOURCE_DIR) / "data/AUGURY.CL2", "AUGURY.CL2",
                  fs::copy_options::overwrite_existing);
  }
}

// A BBSDEV.DRP the board names in the environment wins over DOORFILE=.
TEST_F(DoorCheck, BbsdevDrpFromTheEnvironmentIsTheDropFile) {
  support::WriteFile("NODE1.CFG", "DOORFILE=DOOR.SYS\r\n");
  support::WriteFile(
      "node.drp",
      "1.0\r\nsocket\r\n5\r\nStar Gazer\r\nu-1\r\n80\r\n25\r\nY\r\nN\r\n1.3\r\n"
      "2026-12-13T12:45:30Z\r\nUTF-8\r\nen\r\nBBS\r\nCave\r\nSam\r\n50\r\n3\r\nN\r\n");
  probe_.environment["BBSDEV_DRP"] = "node.drp";
  probe_.descriptors[5] = kTcpCaller;
  const std::string text = Check({"NODE1.CFG"});
  EXPECT_TRUE(report_.ok()) << text;
  ExpectLines(text, {"ok      node.drp: the drop file named by BBSDEV_DRP in the environment (it "
                     "wins over DOORFILE=), read as node.drp (BBSDEV.DRP)\n",
                     "ok      node.drp: caller STAR GAZER\n", "ok      node.drp: 45 minutes",
                     "ok      node.drp line 3 socket 5: is a connected TCP stream socket",
                     "ok      character set: UTF-8: box drawing is translated (CHARSET=AUTO, as "
                     "BBSDEV.DRP says)\n"});
  support::WriteFile("node.drp", "2.0\r\n");
  ExpectLines(Check({"NODE1.CFG"}), {"PROBLEM node.drp: line "});
}

TEST_F(DoorCheck, AnImpossibleConnectAddressIsAProblem) {
  support::WriteFile("NODE1.CFG", "DOORFILE=DOOR.SYS\r\n");
  support::WriteFile("DOOR.SYS", "COM1:\r\n38400\r\n");
  ExpectLines(Check({"NODE1.CFG", "--connect", "127.0.0.1:99999"}),
              {"PROBLEM --connect 127.0.0.1:99999: "});
  EXPECT_FALSE(report_.ok());
}

TEST_F(DoorCheck, StandardIoOnDevNullMeansTheCallerWouldBeGone) {
  support::WriteFile("NODE1.CFG", "DOORFILE=DOOR.SYS\r\n");
  support::WriteFile("DOOR.SYS", "COM1:\r\n38400\r\n");
  probe_.descriptors[0] = kNull;
  probe_.descriptors[1] = kNull;
  ExpectLines(
      Check({"NODE1.CFG"}),
      {"PROBLEM port 1 (STDIO): standard input is /dev/null: the caller would be gone at once."});
}

TEST_F(DoorCheck, ALocalStartNeedsNoLine) {
  support::WriteFile("VEILCARD.CFG", "SYSOPF=Sam\r\n");
  const std::string text = Check({"LOCAL"});
  EXPECT_TRUE(report_.ok()) << text;
  ExpectLines(text,
              {"ok      start: a local session at this keyboard; no drop file and no line\n"});
}

TEST_F(DoorCheck, ShownTextsKeepControlBytesOut) {
  EXPECT_EQ(door::FindingLine({false, "NODE1.CFG line 2", "EXTRA=\x1b[2J\xB2", {}}),
            "ok      NODE1.CFG line 2: EXTRA=\\x1B[2J\\xB2");
  EXPECT_EQ(door::FindingLine({true, "AUGURY.ERR", "not there", "make it"}),
            "PROBLEM AUGURY.ERR: not there. Fix: make it.");
}

}  // namespace
}  // namespace reading
