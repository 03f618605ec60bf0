#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/test_support.h"

// Files and texts the end-to-end runs of the door share: reading and writing
// whole files, today's date as the door writes it, door output without its
// escape sequences, and the board's drop file for the test caller.
namespace e2e {

inline std::string ReadBytes(const std::filesystem::path& path) {
  return support::ReadFile(path);
}
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  support::WriteFile(path, bytes);
}

// Copies the sample door directory (every file of data/) into dir.
inline void CopySampleFiles(const std::filesystem::path& dir) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(VEILCARD_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
  }
}

// Puts this process, and so every door it starts, in a time zone where it is
// about noon now: no run of a test can cross midnight, so the date the door
// uses is the date the test expects.
inline bool PinNoonZone() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  const int hoursWest = utc.tm_hour - 12;  // a POSIX zone counts hours west of UTC
  ::setenv("TZ", ("NOON" + std::to_string(hoursWest)).c_str(), 1);
  ::tzset();
  return true;
}
inline const bool kNoonZonePinned = PinNoonZone();

// Today's date as the door writes it, "MM-DD-YYYY".
inline std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

// The text of door output without its escape sequences.
inline std::string StripAnsi(std::string_view bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~')) ++i;
      continue;
    }
    text += bytes[i];
  }
  return text;
}

// A full 52-line DOOR.SYS, as a board writes it, for ANN LEE on COM1 with an
// hour left; graphics "GR" (colour) or "NG" (no colour, so she is offered it).
inline std::string DoorSysFor(const std::string& graphics) {
  const std::string lines[] = {"COM1:",
                               "38400",
                               "8",
                               "1",
                               "N",
                               "Y",
                               "Y",
                               "Y",
                               "Y",
                               "ANN LEE",
                               "SPRINGFIELD, IL",
                               "217 555-0101",
                               "217 555-0199",
                               "SECRET",
                               "30",
                               "112",
                               "11-28-2026",
                               "5400",
                               "60",
                               graphics,
                               "24",
                               "N",
                               "1,2,3",
                               "1",
                               "12-31-2027",
                               "42",
                               "Z",
                               "3",
                               "17",
                               "0",
                               "9999",
                               "04-01-1970"};
  std::string drop;
  for (const std::string& line : lines) drop += line + "\r\n";
  return drop;
}

}  // namespace e2e
