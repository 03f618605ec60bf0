#include "door/port_string.h"

#include <algorithm>
#include <vector>

#include "door/drop/fields.h"
#include "door/text.h"

namespace door {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t DigitsFrom(std::string_view text, std::size_t from) {
  std::size_t count = 0;
  while (from + count < text.size() && IsDigit(text[from + count])) ++count;
  return count;
}

std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    fields.push_back(UpperCase(TrimBoth(text.substr(start, comma - start))));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// CS, DS and CD with no number switch the wait for that signal off; with a
// number they are a timeout, which the line does not need.
bool ApplyOption(platform::LineSettings& settings, const std::string& field) {
  if (field.size() < 2) return false;
  const std::string name = field.substr(0, 2);
  const bool bare = field.size() == 2;
  if (name == "CS") {
    settings.ignoreClearToSend = bare;
  } else if (name == "DS") {
    settings.ignoreDataSetReady = bare;
  } else if (name == "CD") {
    settings.ignoreCarrierDetect = bare;
  } else if (name == "PE") {
    settings.reportParityErrors = true;
  } else if (name != "DT") {
    return false;
  }
  return true;
}

// Parity, data bits and stop bits in that order; a value out of range keeps the default.
void ApplyFraming(platform::LineSettings& settings, int position, const std::string& field) {
  if (position == 0 && (field == "N" || field == "O" || field == "E")) settings.parity = field[0];
  const long number = RoundHalfEven(ReadNumber(field));
  if (position == 1 && number >= 5 && number <= 8) settings.dataBits = static_cast<int>(number);
  if (position == 2 && (number == 1 || number == 2)) settings.stopBits = static_cast<int>(number);
}

}  // namespace

int PortNumberOf(std::string_view portSpec) {
  constexpr int kPastLast = kHighestPort + 1;
  int port = 0;
  for (std::size_t i = 3; i < portSpec.size() && IsDigit(portSpec[i]); ++i) {
    port = std::min(port * 10 + (portSpec[i] - '0'), kPastLast);
  }
  return port;
}

bool IsLocalPort(std::string_view portSpec) {
  return portSpec.starts_with("COM") && DigitsFrom(portSpec, 3) > 0 && PortNumberOf(portSpec) == 0;
}

std::string WithPortNumber(std::string_view portSpec, int port) {
  std::string rewritten(portSpec);
  if (rewritten.size() < 4) return rewritten;
  // The number replaces the digits at the 4th character; when none stand there,
  // the character there (a separator stays) and digits right after it, so that
  // the text reads back as the new port and not as a longer number.
  std::size_t length = DigitsFrom(portSpec, 3);
  if (length == 0 && portSpec[3] != ':' && portSpec[3] != ',') length = 1 + DigitsFrom(portSpec, 4);
  rewritten.replace(3, length, std::to_string(port));
  return rewritten;
}

std::string PortDevice(const PortDevices& comDevices, int port) {
  if (port < 1 || port > kHighestPort) return {};
  const std::string& mapped = comDevices[static_cast<std::size_t>(port - 1)];
  return mapped.empty() ? "STDIO" : mapped;
}

platform::LineSettings PortLineSettings(std::string_view portSpec, const PortDevices& comDevices) {
  platform::LineSettings settings;
  settings.device = PortDevice(comDevices, PortNumberOf(portSpec));
  const auto colon = portSpec.find(':');
  if (colon == std::string_view::npos) return settings;
  const std::vector<std::string> fields = SplitFields(portSpec.substr(colon + 1));
  const long speed = RoundHalfEven(ReadNumber(fields[0]));
  settings.speed = speed > 0 ? static_cast<std::int32_t>(speed) : 0;
  int position = 0;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    if (ApplyOption(settings, fields[i])) continue;
    ApplyFraming(settings, position++, fields[i]);
  }
  return settings;
}

}  // namespace door
