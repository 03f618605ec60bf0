#include "door/start_mode.h"

#include "door/text.h"

namespace door {

StartChoice ChooseStartMode(std::string_view commandLine) {
  const std::string word = UpperCase(commandLine);
  if (word.empty() || word == "LOCAL" || word == "NONE") {
    return {StartChoice::Kind::Local, word, {}};
  }
  if (word == "?") return {StartChoice::Kind::Help, {}, {}};
  return {StartChoice::Kind::ConfigFile, {}, std::string(commandLine)};
}

std::string CommandLineText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace door
