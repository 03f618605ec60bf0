#include "platform/linux_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

TEST(LinuxLocale, NamesOfUtf8) {
  for (const char* name : {"UTF-8", "utf8", "C.UTF-8", "en_US.utf8", "de_DE.UTF-8@euro", "Utf_8"})
    EXPECT_TRUE(NamesUtf8(name)) << name;
  for (const char* name : {"", "C", "POSIX", "ANSI_X3.4-1968", "ISO-8859-1", "en_US", "KOI8-R"})
    EXPECT_FALSE(NamesUtf8(name)) << name;
}

// The environment decides, and the process keeps its own locale.
TEST(LinuxLocale, GlyphsFollowTheEnvironment) {
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old != nullptr ? old : "";
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  const struct {
    const char* lcAll;
    GlyphSet want;
  } cases[] = {
      {"C", GlyphSet::kAscii},
      {"POSIX", GlyphSet::kAscii},
      {"C.UTF-8", GlyphSet::kUtf8},
      {"xx_NOWHERE.UTF-8", GlyphSet::kUtf8},  // not installed: judged by its name
      {"xx_NOWHERE.ISO-8859-1", GlyphSet::kAscii},
  };
  for (const auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    EXPECT_EQ(ConsoleGlyphSet(), c.want) << c.lcAll;
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), before) << c.lcAll;
  }
  if (old != nullptr) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace platform
