#include "door/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace door {
namespace {

CommandLine Parse(std::vector<const char*> words) {
  words.insert(words.begin(), "veilcard");
  return ParseCommandLine(static_cast<int>(words.size()), words.data());
}

LineHandoff Socket(int fd, const std::string& origin) {
  return {LineHandoff::Kind::Socket, fd, {}, origin, true};
}

TEST(ParseCommandLine, ClassicFormsStayAsTheyAre) {
  struct Case {
    std::vector<const char*> words;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"LOCAL"}, "LOCAL"},
      {{"none"}, "none"},
      {{"?"}, "?"},
      {{"VEILCARD.CFG"}, "VEILCARD.CFG"},
      {{"", "x.cfg "}, "x.cfg "},
      {{"-socket", "5"}, "-socket 5"},
      {{"x--socket"}, "x--socket"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.words);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.line, LineHandoff{});
    EXPECT_EQ(line.fault, "");
    EXPECT_FALSE(line.help || line.version);
  }
}

TEST(ParseCommandLine, Options) {
  const CommandLine socket = Parse({"--socket", "5", "VEILCARD.CFG"});
  EXPECT_EQ(socket.text, "VEILCARD.CFG");
  EXPECT_EQ(socket.line, Socket(5, "--socket 5"));
  EXPECT_EQ(Parse({"VEILCARD.CFG", "--socket", "0"}).line, Socket(0, "--socket 0"));
  EXPECT_EQ(Parse({"--socket", "7"}).text, "");

  const CommandLine connect = Parse({"node1.cfg", "--connect", "127.0.0.1:4000"});
  EXPECT_EQ(connect.text, "node1.cfg");
  EXPECT_EQ(connect.line, (LineHandoff{LineHandoff::Kind::Connect, -1, "127.0.0.1:4000",
                                       "--connect 127.0.0.1:4000", true}));
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"LOCAL", "--version"}).version);
}

TEST(ParseCommandLine, CheckAndWatch) {
  const CommandLine check = Parse({"--check", "node1.cfg", "--socket", "5"});
  EXPECT_TRUE(check.check);
  EXPECT_EQ(check.text, "node1.cfg");
  EXPECT_EQ(check.line, Socket(5, "--socket 5"));
  EXPECT_EQ(check.fault, "");
  const CommandLine watchAny = Parse({"--watch"});
  EXPECT_TRUE(watchAny.watch);
  EXPECT_EQ(watchAny.watchPid, 0);
  const CommandLine watchOne = Parse({"--watch", "4242"});
  EXPECT_EQ(watchOne.watchPid, 4242);
  EXPECT_EQ(watchOne.fault, "");
}

TEST(ParseCommandLine, Faults) {
  struct Case {
    std::vector<const char*> words;
    const char* fault;
  } cases[] = {
      {{"--socket"}, "--socket needs a value"},
      {{"--connect"}, "--connect needs a value"},
      {{"--socket", "x"}, "--socket x is not a descriptor number"},
      {{"--socket", "-1"}, "--socket -1 is not a descriptor number"},
      {{"--socket", "99999999999"}, "--socket 99999999999 is not a descriptor number"},
      {{"--socket", "5", "--connect", "h:1"}, "--socket and --connect name the caller's line once"},
      {{"--sockets", "5"}, "unknown option --sockets"},
      {{"--"}, "unknown option --"},
      {{"--watch", "VEILCARD.CFG"}, "--watch takes nothing but the number of the door to watch"},
      {{"--watch", "--check"}, "--watch takes nothing but the number of the door to watch"},
      {{"--watch", "0"}, "--watch takes nothing but the number of the door to watch"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.words).fault, c.fault) << c.fault;
}

TEST(ParseCommandLine, UsageNamesEveryOption) {
  for (const char* option :
       {"--socket N", "--connect HOST:PORT", "--check", "--watch [PID]", "--help", "--version"})
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  EXPECT_EQ(VersionText(), "Veilcard 1.1\n");
}

TEST(ParseCommandLine, UsageNamesEveryExitCode) {
  const std::string usage = UsageText();
  const std::string codes = usage.substr(usage.find("Exit codes:"));
  for (const char* code :
       {" 0 ", " 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 7 ", " 8 ", " 9 ", " 10 ", "\n11 "})
    EXPECT_NE(codes.find(code), std::string::npos) << code;
}

}  // namespace
}  // namespace door
