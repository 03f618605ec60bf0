#include "door/charset.h"

#include <string>

#include "door/text.h"

namespace door {

namespace {

constexpr std::string_view kUtf8Names[] = {"UTF-8", "UTF8", "CSUTF8"};
constexpr std::string_view kCp437Names[] = {"IBM437", "CP437", "437", "CSPC8CODEPAGE437"};

bool Among(const std::string& name, auto&& names) {
  for (const std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

}  // namespace

Charset CharsetOf(std::string_view value) {
  const std::string word = UpperCase(TrimBoth(std::string(value)));
  if (word == "UTF8" || word == "UTF-8") return Charset::kUtf8;
  if (word == "CP437") return Charset::kCp437;
  if (word == "ASCII") return Charset::kAscii;
  return Charset::kAuto;
}

Charset CharsetOfIanaName(std::string_view name) {
  const std::string word = UpperCase(TrimBoth(std::string(name)));
  if (Among(word, kUtf8Names)) return Charset::kUtf8;
  if (Among(word, kCp437Names)) return Charset::kCp437;
  return Charset::kAscii;
}

}  // namespace door
