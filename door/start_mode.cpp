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

}  // namespace door
