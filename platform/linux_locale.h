#pragma once

#include <string_view>

#include "platform/terminal_renderer.h"

// Whether the operator's terminal takes UTF-8, as the locale says.
namespace platform {

// True for a character-set name (or a locale name such as "en_US.utf8") that
// means UTF-8, in any spelling and case.
bool NamesUtf8(std::string_view name);

// UTF-8 glyphs when the locale's character set is UTF-8, plain ASCII stand-ins
// otherwise. The program's own locale is left as it was.
GlyphSet ConsoleGlyphSet();

}  // namespace platform
