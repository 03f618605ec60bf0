// The program's arguments (NUL-separated words): a word not starting with
// "--" is never taken as an option, only as classic text or an option's value.
// Without a fault, the classic text is the classic words joined, and parsing
// those words alone gives the same text and no option. A line option is a
// socket on a descriptor of 0 or more or a connection to a named address, from
// the command line, with an origin naming the option; the default is the port
// string. --help and --version are set only by those words.
#include "door/command_line.h"

#include <string>
#include <vector>

#include "door/start_mode.h"
#include "fuzz_check.h"

namespace {

door::CommandLine Parse(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"veilcard"};
  for (const std::string& word : words) argv.push_back(word.c_str());
  return door::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  std::vector<std::string> words;
  for (std::size_t at = 0; at <= bytes.size() && words.size() < 64;) {
    const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
    words.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  const door::CommandLine line = Parse(words);

  // The words as the parser must see them: options, their values, classic words.
  std::vector<std::string> classic;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].starts_with("--")) {
      classic.push_back(words[i]);
    } else if (words[i] == "--socket" || words[i] == "--connect") {
      ++i;
    } else {
      help = help || words[i] == "--help";
      version = version || words[i] == "--version";
    }
  }
  std::vector<const char*> classicArgv{"veilcard"};
  for (const std::string& word : classic) classicArgv.push_back(word.c_str());
  if (line.fault.empty()) {
    FUZZ_CHECK(line.text ==
               door::CommandLineText(static_cast<int>(classicArgv.size()), classicArgv.data()));
    FUZZ_CHECK(line.help == help && line.version == version);
  }
  FUZZ_CHECK(!line.help || help);
  FUZZ_CHECK(!line.version || version);
  const door::CommandLine alone = Parse(classic);
  FUZZ_CHECK(alone.fault.empty() && !alone.help && !alone.version);
  FUZZ_CHECK(alone.line == door::LineHandoff{});
  if (line.fault.empty()) FUZZ_CHECK(alone.text == line.text);

  switch (line.line.kind) {
    case door::LineHandoff::Kind::PortString:
      FUZZ_CHECK(line.line == door::LineHandoff{});
      break;
    case door::LineHandoff::Kind::Socket:
      FUZZ_CHECK(line.line.descriptor >= 0 && line.line.fromCommandLine);
      FUZZ_CHECK(line.line.origin == "--socket " + std::to_string(line.line.descriptor) ||
                 line.line.origin.starts_with("--socket 0"));
      break;
    case door::LineHandoff::Kind::Connect:
      FUZZ_CHECK(line.line.descriptor == -1 && line.line.fromCommandLine);
      FUZZ_CHECK(line.line.origin == "--connect " + line.line.address);
      break;
    default:
      fuzz::Fail("the command line names a socket or a connection", __FILE__, __LINE__);
  }
  return 0;
}
