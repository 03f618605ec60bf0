#include "door/config_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "door/drop/fields.h"
#include "door/drop/record.h"
#include "door/text.h"

namespace door {

namespace {

// Keys in the order they are tested; the first that starts the line takes it.
enum class Key {
  SysopF,
  SysopL,
  DoorFile,
  MaxTime,
  KbTime,
  ComPort,
  Irq,
  Extra,
  Telnet,
  Charset,
  Console
};

struct KeyName {
  Key key;
  std::string_view text;
};

constexpr KeyName kKeys[] = {
    {Key::SysopF, "SYSOPF="},   {Key::SysopL, "SYSOPL="},   {Key::DoorFile, "DOORFILE="},
    {Key::MaxTime, "MAXTIME="}, {Key::KbTime, "KBTIME="},   {Key::ComPort, "COMPORT="},
    {Key::Irq, "IRQ="},         {Key::Extra, "EXTRA="},     {Key::Telnet, "TELNET="},
    {Key::Charset, "CHARSET="}, {Key::Console, "CONSOLE="},
};

void Store(DoorConfig& config, Key key, const std::string& value) {
  switch (key) {
    case Key::SysopF:  // the operator's name becomes a caller's name: cleaned as one
      config.sysopFirst = PrintableName(value);
      break;
    case Key::SysopL:
      config.sysopLast = PrintableName(value);
      break;
    case Key::DoorFile:
      config.doorFile = value;
      break;
    case Key::MaxTime:
      config.maxTime = ReadNumber(value);
      break;
    case Key::KbTime:
      config.kbTime = ReadNumber(value);
      break;
    case Key::ComPort:
      config.comPort = ReadNumber(value);
      break;
    case Key::Irq:
      config.irq = value;
      break;
    case Key::Extra:
      config.extra = value;
      break;
    case Key::Telnet:
      config.telnet = value;
      break;
    case Key::Charset:
      config.charset = value;
      break;
    case Key::Console:
      config.console = value;
      break;
  }
}

// COMn= with n from 1 to 99 written without leading zeros: the port number, else 0.
int PortKeyNumber(std::string_view line) {
  if (!line.starts_with("COM")) return 0;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos || equals < 4 || equals > 5 || line[3] == '0') return 0;
  int port = 0;
  for (std::size_t i = 3; i < equals; ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    port = port * 10 + (line[i] - '0');
  }
  return port;
}

bool IsConfigName(const std::string& name) {
  return name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".CFG";
}

}  // namespace

DoorConfig ParseConfig(std::string_view contents) {
  DoorConfig config;
  for (const std::string& line : SplitTextLines(contents)) {
    bool stored = false;
    for (const KeyName& key : kKeys) {
      if (line.starts_with(key.text)) {
        Store(config, key.key, line.substr(key.text.size()));  // all after the key's "="
        stored = true;
        break;
      }
    }
    if (const int port = stored ? 0 : PortKeyNumber(line)) {
      config.comDevices[static_cast<std::size_t>(port - 1)] =
          TrimBoth(line.substr(line.find('=') + 1));
    }
  }
  return config;
}

namespace {

// The text before "=" when it is upper-case letters and digits only.
std::string KeyLooking(const std::string& line) {
  const auto equals = line.find('=');
  if (equals == std::string::npos || equals == 0) return {};
  for (std::size_t i = 0; i < equals; ++i) {
    const char c = line[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
  }
  return line.substr(0, equals + 1);
}

}  // namespace

std::vector<ConfigKeyLine> ConfigKeyLines(std::string_view contents) {
  std::vector<ConfigKeyLine> lines;
  int number = 0;
  for (const std::string& line : SplitTextLines(contents)) {
    ++number;
    const auto known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [&](const KeyName& key) { return line.starts_with(key.text); });
    if (known != std::end(kKeys)) {
      lines.push_back({number, std::string(known->text), line.substr(known->text.size()), true});
    } else if (PortKeyNumber(line) != 0) {
      const auto equals = line.find('=');
      lines.push_back({number, line.substr(0, equals + 1), line.substr(equals + 1), true});
    } else if (const std::string key = KeyLooking(line); !key.empty()) {
      lines.push_back({number, key, line.substr(key.size()), false});
    }
  }
  return lines;
}

std::string FirstConfigFile(const std::string& directory) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (IsConfigName(name) && fs::is_regular_file(it->path(), kindError)) names.push_back(name);
  }
  if (names.empty()) return {};
  const std::string first = *std::min_element(names.begin(), names.end());
  return directory == "." ? first : (fs::path(directory) / first).string();
}

}  // namespace door
