#include "platform/linux_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {

bool NamesUtf8(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_') continue;
    folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded.find("utf8") != std::string::npos;
}

// The codeset comes from the environment's locale, switched in only for the
// question: the door's byte handling must not follow the operator's locale.
// A locale the system does not have is judged by its name.
GlyphSet ConsoleGlyphSet() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = NamesUtf8(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, saved.c_str());
  } else {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value == nullptr || *value == '\0') continue;
      utf8 = NamesUtf8(value);
      break;
    }
  }
  return utf8 ? GlyphSet::kUtf8 : GlyphSet::kAscii;
}

}  // namespace platform
