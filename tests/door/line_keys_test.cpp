#include "door/line_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

// The bytes a filter lets through when the whole text arrives at once.
std::string Through(std::string_view bytes) {
  LineKeyFilter filter;
  std::string kept;
  for (const char c : bytes) {
    if (filter.Accept(static_cast<unsigned char>(c), 0)) kept += c;
  }
  return kept;
}

TEST(LineKeyFilter, DropsTerminalKeySequencesAndKeepsTyping) {
  struct Case {
    const char* what;
    const char* bytes;
    const char* kept;
  } cases[] = {
      {"plain text", "abc\r", "abc\r"},
      {"F8 as xterm sends it", "a\x1b[19~b", "ab"},
      {"F1 as SS3", "\x1bOPx", "x"},
      {"cursor keys", "\x1b[A\x1b[1;5C!", "!"},
      {"colour reply", "\x1b[0;37;40mz", "z"},
      {"lone ESC before a letter", "\x1bq", "q"},
      {"ESC ESC [ B", "\x1b\x1b[Bk", "k"},
      {"a control inside a sequence ends it", "\x1b[1\rx", "\rx"},
      {"runaway parameters give the line back", "\x1b[11111111111111111111y", "11111y"},
  };
  for (const auto& c : cases) EXPECT_EQ(Through(c.bytes), c.kept) << c.what;
}

TEST(LineKeyFilter, ALoneEscapeIsForgottenAfterASecond) {
  LineKeyFilter filter;
  EXPECT_FALSE(filter.Accept(27, 0));
  EXPECT_TRUE(filter.Accept('[', 1001));
  EXPECT_FALSE(filter.Accept(27, 2000));
  EXPECT_FALSE(filter.Accept('[', 2500));
  EXPECT_FALSE(filter.Accept('D', 9000));  // a started sequence waits for its end
}

}  // namespace
}  // namespace door
