#include "door/config_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "door/drop_fields.h"
#include "door/drop_record.h"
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
  Com1,
  Com2,
  Com3,
  Com4
};

struct KeyName {
  Key key;
  std::string_view text;
};

constexpr KeyName kKeys[] = {
    {Key::SysopF, "SYSOPF="},   {Key::SysopL, "SYSOPL="}, {Key::DoorFile, "DOORFILE="},
    {Key::MaxTime, "MAXTIME="}, {Key::KbTime, "KBTIME="}, {Key::ComPort, "COMPORT="},
    {Key::Irq, "IRQ="},         {Key::Extra, "EXTRA="},   {Key::Com1, "COM1="},
    {Key::Com2, "COM2="},       {Key::Com3, "COM3="},     {Key::Com4, "COM4="},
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
    case Key::Com1:
    case Key::Com2:
    case Key::Com3:
    case Key::Com4:
      config.comDevices[static_cast<int>(key) - static_cast<int>(Key::Com1)] = TrimBlanks(value);
      break;
  }
}

bool IsConfigName(const std::string& name) {
  return name.size() > 4 && UpperCase(name.substr(name.size() - 4)) == ".CFG";
}

}  // namespace

DoorConfig ParseConfig(std::string_view contents) {
  DoorConfig config;
  for (const std::string& line : SplitTextLines(contents)) {
    for (const KeyName& key : kKeys) {
      if (line.starts_with(key.text)) {
        Store(config, key.key, line.substr(key.text.size()));  // all after the key's "="
        break;
      }
    }
  }
  return config;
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
